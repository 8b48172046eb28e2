/*
 * Shows the result of a battle: stars and rewards on a win, tips with shortcuts on a loss, and an
 * experience bar that fills up to the player's present state. setResult must come first, because
 * it works out the starting level and experience, and onOpen picks the music from m_win. The end
 * of the "show" clip calls show(), which schedules countTick; the last tick or a touch calls
 * showEnd. That writes the final values, unlocks the main button and opens the level-up dialog if
 * the level changed.
 */
#include "Classes/BattleScene/Dialogs/QMGameEndDialog.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/BattleScene/Dialogs/QMBattleExit.h"
#include "Classes/BattleScene/Dialogs/QMGameLevelUpDialog.h"
#include "Classes/BattleScene/Dialogs/QMResultBackdrop.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/QMStackBlur.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/app/actions/ScaleTo.h"
#include "engine/app/actions/Sequence.h"
#include "engine/app/actions/Spawn.h"
#include "engine/base/AffineTransform.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBase.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kMusicWin = 3;
constexpr int kMusicLose = 4;
// Chapter ids are tag * 1000 + number, the same scheme QMBattleExit::shortcut uses for the hard
// chapter.
constexpr int kFirstChapter = Constant::ID_TAG_CHAPTER * 1000 + 1;
constexpr int kThirdChapter = Constant::ID_TAG_CHAPTER * 1000 + 3;

int totalExp() {
    const PlayerNetData* player = PlayerNetData::getInstance();
    return player->m_BaseInfo ? player->m_BaseInfo->exp() : 0;
}

int playerLevel() {
    const PlayerNetData* player = PlayerNetData::getInstance();
    return player->m_BaseInfo ? player->m_BaseInfo->level() : 1;
}

// The cast drops the fraction, so a remaining gain of 12.9 reads "+12".
std::string plus(float gain) { return "+" + std::to_string(static_cast<int>(gain)); }

} // namespace

QMGameEndDialog* QMGameEndDialog::create() { return engine::makeAutoreleased<QMGameEndDialog>(); }

bool QMGameEndDialog::init() {
    if (!QMStaticLayer::init()) return false;
    m_root = addLayout(kLayoutFile);
    m_timeline = getLayoutTimeline();
    LayoutNodes nodes(m_timeline ? m_root : nullptr, kLayoutFile);
    m_rewardNode = nodes.find("Node_Reward");
    m_tipsNode = nodes.find("Node_Tishi");
    m_starNode = nodes.find("Node_Star");
    m_losePic = nodes.find<engine::Sprite>("sp_lose");
    engine::Node* center = nodes.find("Node_Center");
    m_barLight = center ? nodes.find<engine::Sprite>("sp_bar_light", center) : nullptr;
    for (int i = 0; i < 3; ++i) m_redPoints[i] = nodes.find<engine::Sprite>("sp_red_point" + std::to_string(i + 1));
    m_mainBtn = nodes.find<engine::ui::Button>("btn_blue");
    m_btnText = m_mainBtn ? nodes.find<engine::ui::TextBase>("txt", m_mainBtn) : nullptr;
    m_levelLabel = center ? nodes.find<engine::ui::TextBase>("lbl_level", center) : nullptr;
    m_expLabel = center ? nodes.find<engine::ui::TextBase>("lbl_exp", center) : nullptr;
    m_expBar = center ? nodes.find<engine::ui::LoadingBar>("bar_exp", center) : nullptr;
    for (int i = 0; i < 4; ++i) {
        m_jumpBtns[i] =
            m_tipsNode ? nodes.find<engine::ui::Button>("btn_jump" + std::to_string(i + 1), m_tipsNode) : nullptr;
    }
    if (!nodes.complete()) return false;

    m_mainBtn->addClickEventListener([this](engine::Ref*) { onMainButton(); });
    for (int i = 0; i < 4; ++i) {
        // Passes 1 to 4, the button numbers QMBattleExit::shortcut switches on; i is captured by
        // value because the loop variable is gone when the click comes.
        m_jumpBtns[i]->addClickEventListener([this, i](engine::Ref*) { onShortcut(i + 1); });
    }
    m_barLight->setVisible(false);
    m_rewardNode->setVisible(false);
    m_tipsNode->setVisible(false);
    m_levelUpDialog = QMGameLevelUpDialog::create();
    if (m_levelUpDialog == nullptr) return false;
    addChild(m_levelUpDialog, 10);
    return true;
}

// Needs a successful init. Clears the icons and stars of an earlier result, then prepares the
// count that show() starts later.
void QMGameEndDialog::setResult(bool win) {
    m_win = win;
    // Registered before the clip starts, so that its end is not missed.
    m_timeline->setAnimationEndCallFunc("show", [this] { show(); });
    m_timeline->play("show", false);

    m_mainBtn->setTouchEnabled(false);
    for (QMAwardIconNode* icon : m_awardIcons) icon->removeFromParent();
    m_awardIcons.clear();
    m_starNode->removeAllChildren();

    const QMGameState* state = QMGameState::getInstance();
    m_expGain = 0.0f;
    for (const Reward& award : state->awards) {
        if (award.mainType == REWARD_EXP) m_expGain += static_cast<float>(award.count);
    }
    // The stored total is taken to include this battle's gain already, so the count starts below
    // it: a total of 500 with a gain of 120 starts from 380. The floor of 0 covers a total smaller
    // than the gain, as when there is no base info.
    const int before = std::max(0, totalExp() - static_cast<int>(m_expGain));
    m_expShow = static_cast<float>(QMUpgradeFunc::getCurPlayerLevelExp(before));
    m_levelBefore = m_levelShow = QMUpgradeFunc::getPlayerLevelByExp(before);
    // Keeps the full gain as the pace of the count, since m_expGain itself shrinks with every
    // tick.
    m_expRate = static_cast<int>(m_expGain);
    m_counting = false;

    m_barLight->setVisible(win);
    m_losePic->setVisible(!win);
    m_btnText->setString(win ? "确定" : "返回");
    showExp();

    if (QMGuideState::isInGuide(1)) {
        ResumeGuidePayload resume{1, 1};
        ObserverCenter::getInstance()->notify(EVENT_RESUME_GUIDE, &resume);
    }
    // Newly passing one of these four stages of the first chapter announces a tutorial group;
    // other stages leave group at 0 and raise nothing. Groups 5, 9, 11 and 13 are among those
    // afterResult checks when the main button is pressed.
    if (state->mode == GameMode::Pve && state->passNewStage && state->chapterId == kFirstChapter) {
        int group = 0;
        switch (state->stageId) {
            case 8: group = 13; break;
            case 2: group = 5; break;
            case 3: group = 9; break;
            case 4: group = 11; break;
            default: break;
        }
        if (group != 0) ObserverCenter::getInstance()->notify(EVENT_SHOW_GUIDE, &group);
    }
}

void QMGameEndDialog::showExp() {
    m_levelLabel->setString(std::to_string(m_levelShow));
    const int need = QMUpgradeFunc::calPlayerLevelUpNeedExp(m_levelShow);
    // At the top level nothing more is needed: the bar stays full.
    const float percent = need > 0 ? m_expShow * 100.0f / static_cast<float>(need) : 100.0f;
    m_expBar->setPercent(percent);
    // Puts the light at the bar's fill edge, taking the bar's x as its middle: 50 percent sits on
    // that x, 75 percent a quarter of kBarLightSpan to the right, 0 percent half the span to the
    // left.
    m_barLight->setPositionX(m_expBar->getPositionX() + (percent - 50.0f) * kBarLightSpan / 100.0f);
    m_expLabel->setString(plus(m_expGain));
}

void QMGameEndDialog::show() {
    m_expLabel->setVisible(true);
    const QMGameState* state = QMGameState::getInstance();
    const PlayerNetDataHelper* helper = PlayerNetDataHelper::getInstance();
    if (m_win) {
        m_rewardNode->setVisible(true);
        m_tipsNode->setVisible(false);
        if (state->mode == GameMode::Pve && state->pveKind == PveKind::Story) {
            const int stars = helper->getStageStar(state->storyType, state->chapterId, state->stageId);
            for (int i = 0; i < stars; ++i) {
                engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("ge_star.png");
                // A star without its frame is skipped, but its place in the row stays empty.
                if (star == nullptr) continue;
                // Centres the row on the node at 140 units apart: three stars stand at -140, 0 and
                // 140, two at -70 and 70.
                star->setPosition(engine::Vec2(-140.0f * static_cast<float>(stars - 1) / 2.0f + 140.0f * i, 0.0f));
                star->setScale(0.0f);
                // Each star starts 0.1 s after the one before, grows slightly too large and then
                // settles at full size.
                star->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f * i),
                                                         engine::ScaleTo::create(0.5f, 1.1f),
                                                         engine::ScaleTo::create(0.05f, 1.0f)));
                m_starNode->addChild(star);
            }
        }
    } else {
        m_rewardNode->setVisible(false);
        m_tipsNode->setVisible(true);
        // This shortcut leads to the hard chapter and is offered only after losing stage 5 of the
        // third chapter.
        m_jumpBtns[3]->setVisible(state->mode == GameMode::Pve && state->chapterId == kThirdChapter &&
                                  state->stageId == 5);
        // One hero that qualifies is enough for a mark. The || also stops asking the helper about
        // a kind once it has been found.
        bool levelUp = false, equip = false, skill = false;
        for (const auto& [id, hero] : PlayerNetData::getInstance()->m_Heroes) {
            levelUp = levelUp || helper->heroCanLevelUpOrStarUp(&hero);
            equip = equip || helper->heroShowEquipRedPoint(&hero);
            skill = skill || helper->heroCanSkillLevelUp(&hero);
        }
        m_redPoints[0]->setVisible(levelUp);
        m_redPoints[1]->setVisible(equip);
        m_redPoints[2]->setVisible(skill);
    }
    QMResultBackdrop::placeRewardIcons(m_rewardNode, state->awards, m_awardIcons);
    // Set before the start delay runs out, so a touch during the delay already skips the count. A
    // battle without experience is scheduled too: its first tick finds nothing left and calls
    // showEnd, which unlocks the button.
    m_counting = true;
    schedule([this](float) { countTick(); }, 1.0f / 60.0f, engine::Scheduler::kRepeatForever, kCountDelay, kCountKey);
}

// Moves a sixtieth of the full gain per tick, whatever the frame time: 120 experience goes in 60
// steps of 2. The step is capped at what is left, so the gain never drops below zero.
void QMGameEndDialog::countTick() {
    // In float: a gain under 60 still moves (and ends) the count.
    const float step = std::min(static_cast<float>(m_expRate) / 60.0f, m_expGain);
    m_expShow += step;
    m_expGain -= step;
    // Leaves before the level carry below, which is not needed here because showEnd replaces both
    // level and experience.
    if (m_expGain <= 0.0f) {
        m_expGain = 0.0f;
        showEnd();
        return;
    }
    // A loop, since one step may cross several levels. With 100 needed, 130 becomes the next level
    // with 30 left over. A need of 0 marks the top level and ends it.
    for (int need = QMUpgradeFunc::calPlayerLevelUpNeedExp(m_levelShow);
         need > 0 && m_expShow >= static_cast<float>(need);
         need = QMUpgradeFunc::calPlayerLevelUpNeedExp(m_levelShow)) {
        m_expShow -= static_cast<float>(need);
        ++m_levelShow;
    }
    showExp();
}

void QMGameEndDialog::showEnd() {
    m_mainBtn->setTouchEnabled(true);
    m_barLight->setVisible(false);
    // Read from the player data instead of the running count, so a skipped count and a finished
    // one end on the same numbers.
    m_expShow = static_cast<float>(PlayerNetDataHelper::getInstance()->getCurLevelExp());
    m_levelShow = playerLevel();
    showExp();
    // Hidden because a skipped count leaves a remainder of the gain in this label.
    m_expLabel->setVisible(false);
    m_counting = false;
    unschedule(kCountKey);
    // Comes last: it compares the starting level with m_levelShow, which holds the final level
    // only after the lines above.
    showLevelUp();
}

void QMGameEndDialog::showLevelUp() {
    if (m_levelBefore == m_levelShow) return;
    m_levelUpDialog->setLevel(m_levelBefore, m_levelShow);
    m_levelUpDialog->open();
}

bool QMGameEndDialog::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (m_counting) showEnd();
    return QMStaticLayer::onTouchBegan(touch, event);
}

void QMGameEndDialog::onMainButton() {
    close();
    // The exit is worked out at the press, so it follows the battle state and tutorial progress of
    // that moment, not those of setResult.
    QMBattleExit::afterResult(*QMGameState::getInstance()).go();
}

void QMGameEndDialog::onShortcut(int button) {
    close();
    QMBattleExit::shortcut(button).go();
}

// The backdrop taken here is released in onClose, so the two must stay paired.
float QMGameEndDialog::onOpen() {
    m_backdrop.take(this, kBlurKey);
    int track = m_win ? kMusicWin : kMusicLose;
    ObserverCenter::getInstance()->notify(EVENT_PLAY_MUSIC, &track);
    return playAnimation(m_timeline, kOpenKey);
}

float QMGameEndDialog::onClose() {
    m_backdrop.release();
    return playAnimation(m_timeline, kCloseKey);
}
