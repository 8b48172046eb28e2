/*
 * Plays back the results of a summon, which SetInfo must store before the dialog opens. Opening
 * runs Show, which resets the display and takes one of two paths: a single result waits for the
 * effect's event or completion, while other counts are revealed by a timer that moves index_
 * through the slots. Both paths place icons through revealInto and end in showButtonsLater. A hero
 * card can interrupt either path; in the timed one it also stops the timer, and closing the card
 * starts a new one for what is left.
 */
#include "Classes/Screens/Gacha/QMGashponSuccessDialog.h"

#include "Classes/BattleScene/HeroCard/QMHeroInfoLayer.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Screens/Gacha/QMGashaponScene.h"
#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/ScaleTo.h"
#include "engine/app/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

#include <algorithm>

namespace {

constexpr const char* kRevealKey = "reveal";
constexpr const char* kEffectJson = "spine/ui/ui_effect.json";
constexpr const char* kEffectAtlas = "spine/ui/ui_effect.atlas";
constexpr int kRevealSound = 151005;

int configInt(const char* key) { return QMDataManager::getInstance()->m_GameConfig->getInt32(key); }

} // namespace

// A dialog whose init fails is deleted before it was autoreleased, so the caller gets null and
// nothing is freed twice.
QMGashponSuccessDialog* QMGashponSuccessDialog::create(QMGashaponScene* scene) {
    auto* dialog = new QMGashponSuccessDialog();
    if (dialog->init(scene)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool QMGashponSuccessDialog::init(QMGashaponScene* scene) {
    if (!QMStaticLayer::init()) return false;
    root_ = addLayout(kLayoutFile);
    if (!root_ || !scene) return false;

    LayoutNodes nodes(root_, kLayoutFile);
    single_ = nodes.find("YiCiNode");
    engine::Node* award = nodes.find("AwardNode", single_);
    singleHolder_ = nodes.find("Node", award);
    engine::Node* singleEffectHolder = nodes.find("EffectNode", award);
    ten_ = nodes.find("ShiCiNode");
    engine::Node* tenEffectHolder = nodes.find("EffectNode", ten_);
    for (size_t i = 0; i < kSlots && ten_; ++i) slots_[i] = nodes.find("N" + std::to_string(i + 1), ten_);
    buttons_ = nodes.find("ButtonNode");
    sure_ = nodes.find<engine::ui::Button>("SureBt", buttons_);
    again_ = nodes.find<engine::ui::Button>("AgainBt", buttons_);
    if (again_) {
        againText_ = nodes.find<engine::ui::TextBMFont>("Txt", again_);
        againCost_ = nodes.find<engine::ui::TextAtlas>("Num", again_);
    }
    // The code below uses the nodes without null checks, so this test has to stay ahead of it.
    if (!nodes.complete()) return false;

    SkeletonManager* skeletons = SkeletonManager::getInstance();
    // Either effect may be null without failing init; Show checks before playing them.
    singleEffect_ = skeletons->createAnimation(kEffectJson, kEffectAtlas);
    if (singleEffect_) {
        singleEffectHolder->addChild(singleEffect_);
        singleEffect_->setEventListener(
            [this](engine::TrackEntry* entry, const engine::SkeletonEvent& event) { onSingleShowEvent(entry, event); });
    }
    tenEffect_ = skeletons->createAnimation(kEffectJson, kEffectAtlas);
    if (tenEffect_) tenEffectHolder->addChild(tenEffect_);

    // Both handlers keep the plain scene pointer, so the scene has to outlive the buttons.
    sure_->addClickEventListener([scene](engine::Ref* sender) { scene->onClickSureDialogBt(sender); });
    again_->addClickEventListener([scene](engine::Ref* sender) { scene->onClickAgainDialogBt(sender); });
    return true;
}

void QMGashponSuccessDialog::SetInfo(std::vector<GashponResult>& results) {
    results_ = results;
    // The count picks the mode: 1 gives mode 1, while 10, and also 0, give mode 2.
    if (results_.size() == 1) {
        mode_ = 1;
        againText_->setString("再次召唤");
        againCost_->setString(std::to_string(configInt("Gashpon_Gem_X1")));
    } else {
        mode_ = 2;
        againText_->setString("召唤十次");
        againCost_->setString(std::to_string(configInt("Gashpon_Gem_X10")));
    }
}

float QMGashponSuccessDialog::onOpen() {
    Show();
    return 0.0f;
}

void QMGashponSuccessDialog::Show() {
    // A reveal timer or button fade left from the previous showing would otherwise run into this
    // one.
    unschedule(kRevealKey);
    buttons_->stopAllActions();
    if (mode_ == 1) {
        single_->setVisible(true);
        ten_->setVisible(false);
        singleHolder_->removeAllChildrenWithCleanup(true);
        engine::TrackEntry* appearing =
            singleEffect_ ? singleEffect_->setAnimation(0, "jiaoseshengji_1", false) : nullptr;
        singleShown_ = false;
        if (appearing) {
            // Queued behind the appearance and looped. The completion listener below is set on the
            // first entry only, so the loop's completions do not reach it.
            singleEffect_->addAnimation(0, "jiaoseshengji_2", true);
            // Its "e_appear" shows the result; an effect that completes without
            // the event must not keep the result and the buttons away.
            singleEffect_->setTrackCompleteListener(appearing, [this](engine::TrackEntry*) { showSingle(); });
        }
    } else {
        single_->setVisible(false);
        ten_->setVisible(true);
        if (tenEffect_) tenEffect_->setAnimation(0, "shilianchou2", true);
        for (engine::Node* slot : slots_) slot->removeAllChildrenWithCleanup(true);
        index_ = 0;
        // A reply with fewer results than slots reveals what it has, and never more than the slots.
        const size_t runs = std::min(results_.size(), kSlots);
        // The repeat count leaves out the first tick, hence runs - 1: ten results tick at 1.0 s,
        // 1.3 s and so on up to 3.7 s. With no results the unsigned subtraction would wrap, so
        // that case goes straight to the buttons.
        if (runs > 0) {
            schedule([this](float dt) { onShiShowEvent(dt); }, kRevealStep, static_cast<unsigned>(runs - 1),
                     kFirstReveal, kRevealKey);
        } else {
            showButtonsLater();
        }
    }
    // Zero opacity alone would leave the buttons clickable, so they are disabled too. For an empty
    // reply the fade is already queued, but its 0.5 s delay lets it start from this hidden state.
    buttons_->setOpacity(0);
    sure_->setEnabled(false);
    again_->setEnabled(false);
    // Has to follow the hiding above, since showSingle starts the fade that brings the buttons
    // back.
    if (mode_ == 1 && !singleEffect_) {
        engine::logError("gacha: no effect to reveal the result with; it shows at once");
        showSingle();
    }
}

std::string QMGashponSuccessDialog::getItemName(const Reward& reward) {
    QMDataManager* data = QMDataManager::getInstance();
    if (reward.mainType == 8) {
        const Equipment_Info* equip = data->m_EquipmentInfo->getInfoById(reward.subType);
        return equip ? equip->name : std::string();
    }
    // Types 6 and 7 both use subType as a hero id; 7 adds the fragment suffix. An unknown id gives
    // an empty name, or the bare suffix for 7.
    if (reward.mainType == 6 || reward.mainType == 7) {
        const Hero_Info* hero = data->m_HeroInfo->getInfoById(reward.subType);
        const std::string name = hero ? hero->name : std::string();
        return reward.mainType == 7 ? name + "碎片" : name;
    }
    // Currencies and other items: their display name.
    return VornTools::getItemName(reward.mainType, reward.subType);
}

void QMGashponSuccessDialog::revealInto(engine::Node* holder, const Reward& reward) {
    QMAwardIconNode* icon = QMAwardIconNode::create(reward);
    if (!icon) return;
    holder->addChild(icon);
    engine::Label* name = engine::Label::createWithTTF(getItemName(reward), "fonts/heiti.ttf", 20);
    name->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
    name->setPosition(0, -65);
    name->setVisible(false);
    icon->addChild(name);
    icon->setScale(0.0f);
    // The pop takes 0.16 + 0.12 = 0.28 s, just under the 0.3 s between two slots. The name is a
    // child of the icon running the action, so the captured pointer stays valid while the icon
    // keeps it.
    icon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.16f, 1.5f), engine::ScaleTo::create(0.12f, 1.2f),
                                             engine::CallFunc::create([name] { name->setVisible(true); })));
}

void QMGashponSuccessDialog::showIcon(const Reward& reward) {
    int sound = kRevealSound;
    // Observers get the address of a local, so they must read the sound id during the call and not
    // keep the pointer.
    ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &sound);
    revealInto(singleHolder_, reward);
}

void QMGashponSuccessDialog::showButtonsLater() {
    buttons_->stopAllActions();
    buttons_->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeIn::create(0.15f),
                                                 engine::CallFunc::create([this] {
                                                     sure_->setEnabled(true);
                                                     again_->setEnabled(true);
                                                 })));
}

void QMGashponSuccessDialog::openHeroCard(const GashponResult& result, bool holdReveal) {
    QMHeroInfoLayer* card = QMHeroInfoLayer::create(result.reward.subType);
    // Without a card nothing is paused and the timer keeps running, so the reveal goes on.
    if (!card) return;
    card->playUnlockAni(result.isHeroTran);
    // Results still to come after this one, taken now because the caller raises index_ right
    // after. With ten results and index_ 3 it is 10 - 3 - 1 = 6, and the timer restarted on
    // closing repeats 5 times after its first tick. It relies on index_ being below the total,
    // which onShiShowEvent checks.
    const size_t left = holdReveal ? std::min(results_.size(), kSlots) - index_ - 1 : 0;
    card->setCloseCallBack([this, holdReveal, left] {
        root_->resume();
        if (holdReveal && left > 0) {
            schedule([this](float dt) { onShiShowEvent(dt); }, kRevealStep, static_cast<unsigned>(left - 1),
                     kRevealStep, kRevealKey);
        }
    });
    addChild(card, 100);
    root_->pause();
    // The timer belongs to the dialog and not to root_, so pausing root_ does not stop it.
    if (holdReveal) unschedule(kRevealKey);
}

void QMGashponSuccessDialog::onSingleShowEvent(engine::TrackEntry*, const engine::SkeletonEvent& event) {
    if (event.name() == "e_appear") showSingle();
}

void QMGashponSuccessDialog::showSingle() {
    // The event, the completion and Show's fallback can each call this; the flag lets the first
    // one through. The mode test keeps a late effect callback out of a ten-result reveal.
    if (singleShown_ || results_.empty() || mode_ != 1) return;
    singleShown_ = true;
    const GashponResult& result = results_.front();
    if (result.opensHeroCard()) openHeroCard(result, false);
    showIcon(result.reward);
    showButtonsLater();
}

void QMGashponSuccessDialog::onShiShowEvent(float) {
    const size_t total = std::min(results_.size(), kSlots);
    if (index_ >= total) return;
    const GashponResult& result = results_[index_];
    // Must run before index_ is raised, as openHeroCard counts what is left from it.
    if (result.opensHeroCard()) openHeroCard(result, true);
    revealInto(slots_[index_], result.reward);
    ++index_;
    if (index_ == total) showButtonsLater();
}
