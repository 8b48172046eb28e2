/*
 * Shows one hero full screen and can play an unlock presentation before the layout appears. init
 * builds and fills the layout; playUnlockAni then hides it, holds its "open" timeline and lets the
 * unlock effect's events and completion drive the rest. The flash and the shake are named
 * scheduled callbacks that end themselves. The tap speed-up and the shake change things outside
 * the popup, the scheduler's time scale and the default camera, so each has a flag and a method
 * that undoes it, and onExit calls both.
 */
#include "Classes/BattleScene/HeroCard/QMHeroInfoLayer.h"

#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Data/QMHeroInfo.h"
#include "Classes/Data/QMSkillInfo.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Data/QMRandom.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Foundation/Widgets/QMBackgroudLayer.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/ProgramState.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr float kPi = 3.14159274f;

// The unlock effect's and the show effect's animation for a rarity, or null.
const char* rareAnimation(int rare) {
    // The animation's number is one below the rarity: rarity 4 plays "rare3". Keep the cases equal
    // to those of QMHeroLook::rarityBadge, because fillHero tests only the badge for null before
    // it hands this result to setAnimation.
    switch (rare) {
        case 2: return "rare1";
        case 3: return "rare2";
        case 4: return "rare3";
        case 5: return "rare4";
        default: return nullptr;
    }
}

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

} // namespace

QMHeroInfoLayer* QMHeroInfoLayer::create(int heroId) {
    return engine::makeAutoreleased<QMHeroInfoLayer>(&QMHeroInfoLayer::init, heroId);
}

bool QMHeroInfoLayer::init(int heroId) {
    if (!engine::Layer::init()) return false;
    m_heroId = heroId;
    if (auto* background = QMBackgroudLayer::create()) addChild(background, -1);
    m_root = engine::LayoutReader::createNode(kLayoutFile);
    m_timeline = engine::LayoutReader::createTimeline(kLayoutFile);
    // lookUpNodes searches from m_root, so the null test must stay in front of it.
    if (!m_root || !m_timeline || !lookUpNodes()) {
        engine::logError("hero popup: can not build %s with its named nodes", kLayoutFile);
        return false;
    }
    addChild(m_root);
    m_root->runAction(m_timeline);
    m_lblGrowth->setVisible(false);
    m_lblTrans->setVisible(false);
    if (auto* growthFrame = m_root->findDescendantByName("sp_c_growth_frame")) growthFrame->setVisible(false);

    m_btnOk->addClickEventListener([this](engine::Ref*) { onClickBtnOk(); });
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The listener only needs to notice that a tap began: it does not swallow the touch and
    // declines the rest of it by returning false, so the OK button still gets its clicks.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        onTouchBegin();
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    const Hero_Info* row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(heroId);
    if (!row) {
        engine::logError("hero popup: hero %d is not in the hero table", heroId);
        // Still a success: the popup can be closed with OK, and m_heroSkeleton stays null, which
        // startFlash allows for.
        return true;
    }
    fillHero(*row);
    return true;
}

bool QMHeroInfoLayer::lookUpNodes() {
    engine::Node* left = m_root->findDescendantByName("LeftPanel");
    engine::Node* right = m_root->findDescendantByName("RightPanel");
    if (!left || !right) return false;
    m_spRare = left->findDescendantByName<engine::Sprite>("sp_rare");
    m_lblName = left->findDescendantByName<engine::ui::TextBase>("lbl_name");
    m_lblGrowth = left->findDescendantByName<engine::ui::TextBase>("lbl_growth");
    m_lblTrans = left->findDescendantByName<engine::ui::TextBase>("lbl_trans");
    m_spRange = right->findDescendantByName<engine::Sprite>("sp_range");
    m_spAtkType = right->findDescendantByName<engine::Sprite>("sp_atkType");
    m_lblDesc = right->findDescendantByName<engine::ui::TextBase>("lbl_desc");
    for (int i = 0; i < 3; ++i) {
        // The three skill nodes use the same child names, so each search starts at its own node: i
        // = 0 looks below "NodeSkill1". One missing node fails the whole lookup, which lets the
        // other methods use these pointers unchecked.
        engine::Node* skill = m_root->findDescendantByName("NodeSkill" + std::to_string(i + 1));
        if (!skill) return false;
        m_skillIcon[i] = skill->findDescendantByName<engine::Sprite>("sp_skill_icon");
        m_skillDesc[i] = skill->findDescendantByName<engine::ui::TextBase>("lbl_skill_desc");
        if (!m_skillIcon[i] || !m_skillDesc[i]) return false;
    }
    m_nodeHero = m_root->findDescendantByName("NodeHero");
    m_btnOk = m_root->findDescendantByName<engine::ui::Button>("btn_ok");
    return m_spRare && m_lblName && m_lblGrowth && m_lblTrans && m_spRange && m_spAtkType && m_lblDesc && m_nodeHero &&
        m_btnOk;
}

void QMHeroInfoLayer::fillHero(const Hero_Info& row) {
    m_heroSkeleton = SkeletonManager::getInstance()->createRoleAnimation(row.roleAniId);
    // A skeleton or effect that can not be created is left out; the texts and icons are filled all
    // the same.
    if (m_heroSkeleton) {
        m_heroSkeleton->setScale(kHeroScale);
        m_heroSkeleton->setAnimation(0, "idle", true);
        m_nodeHero->addChild(m_heroSkeleton);
    }
    m_showEffect = SkeletonManager::getInstance()->createAnimation(kShowJson, kShowAtlas);
    if (m_showEffect) {
        m_showEffect->setPosition(engine::Vec2(0, 50));
        m_nodeHero->addChild(m_showEffect);
    }
    if (auto* particles = engine::ParticleSystem::create(kShowParticles)) m_nodeHero->addChild(particles);

    if (const char* badge = QMHeroLook::rarityBadge(row.rare)) {
        m_spRare->setSpriteFrame(badge);
        if (m_showEffect) m_showEffect->setAnimation(0, rareAnimation(row.rare), true);
    }
    m_lblName->setString(row.name);
    m_lblDesc->setString(row.desc);
    if (const char* range = QMHeroLook::rangeIcon(row.atkRange)) m_spRange->setSpriteFrame(range);
    if (const char* atkType = QMHeroLook::attackTypeIcon(row.atkType)) m_spAtkType->setSpriteFrame(atkType);

    // The popup shows what the skills do once learnt, so both sub skills count as level 1.
    QMHeroValue value;
    value.setInfo(row.id);
    value.skilllevels(1, 1);
    value.skilllevels(2, 1);
    // Bounded by the three slots and by the hero's own list: with two skills, the third slot is
    // not touched.
    for (int i = 0; i < 3 && i < static_cast<int>(row.skills.size()); ++i) {
        const int skillId = row.skills[i];
        m_skillIcon[i]->setTexture(QMHeroLook::iconPicture(skillId));
        const Skill_Info* skill = QMDataManager::getInstance()->m_SkillInfo->getInfoById(skillId);
        m_skillDesc[i]->setString(skill ? VornTools::convertSkillDesc(skill->desc, value, i) : std::string());
    }
}

// Prepares two stages: the unlock effect plays first, then the "open" timeline, which is started
// and paused here until onUnlockComplete resumes it.
void QMHeroInfoLayer::playUnlockAni(bool alreadyOwned) {
    m_speedUpAllowed = !QMGuideState::isInGuide();
    if (alreadyOwned) {
        char text[128];
        std::snprintf(text, sizeof text, "已拥有该英雄，转换为%d碎片。",
                      QMDataManager::getInstance()->m_GameConfig->getInt32("HeroTransFragNum"));
        m_lblTrans->setString(text);
        m_lblTrans->setVisible(true);
    } else {
        m_lblTrans->setVisible(false);
    }
    m_root->setVisible(false);
    m_btnOk->setEnabled(false);
    // The end of "open" closes the presentation: later taps no longer count, a speed-up still in
    // force is lifted and OK becomes usable.
    m_timeline->setAnimationEndCallFunc("open", [this] {
        m_speedUpAllowed = false;
        endSpeedUp();
        m_btnOk->setEnabled(true);
    });
    m_timeline->play("open", false);
    // Without the pause, "open" would run while the layout is still hidden behind the unlock
    // effect.
    m_timeline->pause();

    const Hero_Info* row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(m_heroId);
    const char* animation = row ? rareAnimation(row->rare) : nullptr;
    // An effect left from an earlier call is used again; onUnlockComplete clears the pointer, so
    // after a finished run a new one is created.
    if (!m_unlockEffect) {
        m_unlockEffect = SkeletonManager::getInstance()->createAnimation(kUnlockJson, kUnlockAtlas);
        if (m_unlockEffect) {
            m_unlockEffect->setPosition(engine::Vec2(640, 360));
            addChild(m_unlockEffect, -1);
        }
    }
    // Also taken when the hero is unknown or its rarity has no animation. onUnlockComplete then
    // removes the idle effect, and there is no flash, since "e_in" never comes.
    if (!m_unlockEffect || !animation) {
        // Without an effect to wait for, the presentation goes straight on.
        onUnlockComplete();
        return;
    }
    // Both listeners are set before the animation starts, so none of its events can come too early
    // for them.
    m_unlockEffect->setEventListener([this](engine::TrackEntry*, const engine::SkeletonEvent& event) {
        onUnlockEvent(event.name(), event.floatValue);
    });
    m_unlockEffect->setCompleteListener([this](engine::TrackEntry*) { onUnlockComplete(); });
    m_unlockEffect->setAnimation(0, animation, false);
}

// Other event names are ignored, and the value matters only to "e_shock".
void QMHeroInfoLayer::onUnlockEvent(const std::string& name, float value) {
    if (name == "e_in") {
        m_root->setVisible(true);
        startFlash();
    } else if (name == "e_shock") {
        shakeScreen(value);
    }
}

void QMHeroInfoLayer::onUnlockComplete() {
    if (m_unlockEffect) {
        m_unlockEffect->removeFromParent();
        m_unlockEffect = nullptr;
    }
    // An effect that never reached "e_in" still leaves the hero on screen.
    m_root->setVisible(true);
    m_timeline->resume();
}

void QMHeroInfoLayer::startFlash() {
    if (!m_heroSkeleton) return;
    // The program is switched first because "mixColor" is set on the state that belongs to it.
    m_heroSkeleton->setProgram(VornShaderManager::getInstance()->getProgram(VornShaderManager::Shader::MixColor));
    m_flash = 1.0f;
    m_heroSkeleton->getProgramState()->setUniformVec4("mixColor", 1, 1, 1, m_flash);
    schedule([this](float dt) { updateFlash(dt); }, "heroFlash");
}

// The fourth mixColor component falls by 1 per second. With steps of 0.25 it goes 0.75, 0.5, 0.25,
// and the fourth step puts the default program back and ends the callback.
void QMHeroInfoLayer::updateFlash(float dt) {
    m_flash -= dt;
    if (m_flash > 0.0f) {
        m_heroSkeleton->getProgramState()->setUniformVec4("mixColor", 1, 1, 1, m_flash);
        return;
    }
    m_flash = 0.0f;
    m_heroSkeleton->setProgram(VornShaderManager::getInstance()->getProgram(VornShaderManager::Shader::Default));
    unschedule("heroFlash");
}

void QMHeroInfoLayer::onTouchBegin() {
    if (!m_speedUpAllowed) return;
    // The first tap uses up the permission, so further taps change nothing; spedUp_ remembers that
    // the speed has to be put back.
    m_speedUpAllowed = false;
    spedUp_ = true;
    scheduler()->setTimeScale(kSpeedUp);
}

void QMHeroInfoLayer::endSpeedUp() {
    // Only a popup that raised the speed resets it, so leaving without a tap does not overwrite a
    // time scale set elsewhere.
    if (!spedUp_) return;
    spedUp_ = false;
    scheduler()->setTimeScale(1.0f);
}

void QMHeroInfoLayer::shakeScreen(float seconds) {
    // A request during a running shake is dropped; it neither extends nor restarts it.
    if (m_shaking) return;
    m_shaking = true;
    m_shakeTimeLeft = seconds;
    // A phase of 0 makes the first updateShake choose a direction at once.
    m_shakePhase = 0.0f;
    schedule([this](float dt) { updateShake(dt); }, "shake");
}

void QMHeroInfoLayer::updateShake(float dt) {
    if (m_shakePhase <= 0.0f) {
        // Adding the swing's length instead of assigning it carries the overshoot along: a phase
        // of -0.02 becomes 0.08, so long frames do not stretch the rhythm.
        m_shakePhase += kShakeSwing;
        // Each swing gets a new direction: a random value of 0.75 gives -60 + 90 = 30 degrees.
        const float degrees = -60.0f + 120.0f * static_cast<float>(QMRandom::nextUnit());
        m_shakeAngle = degrees * kPi / 180.0f;
    }
    // One full sine per swing. Phase 0.1 gives 0, 0.075 gives 1 (10 units along the direction),
    // 0.025 gives -1, and near 0 the camera is back at the centre.
    const float swing = std::sin(2.0f * kPi * (1.0f - m_shakePhase / kShakeSwing));
    const engine::Vec2 offset(kShakeAmplitude * std::cos(m_shakeAngle) * swing,
                              kShakeAmplitude * std::sin(m_shakeAngle) * swing);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The offset is taken from the window's centre every frame, so the offsets do not add up.
    if (auto* camera = engine::Camera::getDefaultCamera())
        camera->setPosition(engine::Vec2(win.width / 2 + offset.x, win.height / 2 + offset.y));
    m_shakePhase -= dt;
    m_shakeTimeLeft -= dt;
    // Checked after the move, so stopShake has the last word and the camera ends centred.
    if (m_shakeTimeLeft <= 0.0f) stopShake();
}

void QMHeroInfoLayer::stopShake() {
    // Without a shake of its own, the popup leaves the camera where it is.
    if (!m_shaking) return;
    unschedule("shake");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (auto* camera = engine::Camera::getDefaultCamera())
        camera->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    m_shaking = false;
    m_shakeTimeLeft = 0.0f;
    m_shakePhase = 0.0f;
}

void QMHeroInfoLayer::onClickBtnOk() {
    // The callback or the removal may drop the last reference to the popup; the extra one keeps it
    // alive until this method is done.
    retain();
    if (m_closeCallback) m_closeCallback();
    removeFromParent();
    release();
}

void QMHeroInfoLayer::onExit() {
    // Leaving before "open" ended must not leave the whole game fast or the camera off centre.
    endSpeedUp();
    stopShake();
    // Keeps a touch that arrives after leaving from raising the speed again, when nothing here
    // would lower it.
    m_speedUpAllowed = false;
    engine::Layer::onExit();
}
