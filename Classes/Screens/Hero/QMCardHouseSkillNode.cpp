/*
 * Fills one skill row from the player's data and sends the request to raise that skill. SetInfo
 * stores hero, skill and slot and calls RefreshUi, which puts the row in one of three states:
 * locked, held back by the hero's level, or open for raising. RefreshUi also works out m_canPay,
 * which the click handler reads later, so it has to run again whenever gold, hero level or skill
 * level changes. The level-up effect is separate from this and changes no data.
 */
#include "Classes/Screens/Hero/QMCardHouseSkillNode.h"

#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMSkillInfo.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"
#include "message.pb.h"

#include <cstdio>
#include <memory>

namespace {
namespace pb = VevovOveDede::HttpMessage;
}

QMCardHouseSkillNode* QMCardHouseSkillNode::create() { return engine::makeAutoreleased<QMCardHouseSkillNode>(); }

bool QMCardHouseSkillNode::init() {
    if (!engine::Node::init()) return false;
    m_root = engine::LayoutReader::createNode(kLayoutFile);
    LayoutNodes nodes(m_root, kLayoutFile);
    m_name = nodes.find<engine::ui::TextBase>("Name");
    m_des = nodes.find<engine::ui::TextBase>("Des");
    m_lockTxt = nodes.find<engine::ui::TextBase>("Locktxt");
    m_needLv = nodes.find<engine::ui::TextBase>("NeedLv");
    m_goldTxt = nodes.find<engine::ui::TextBase>("GoldTxt");
    m_lvTxt = nodes.find<engine::ui::TextBase>("LvTxt");
    m_btnLvUp = nodes.find<engine::ui::Button>("LvUpBt");
    // Point is looked up under the button, so the locked state, which hides the button, hides the
    // point with it.
    m_point = nodes.find("Point", m_btnLvUp);
    m_goldIcon = nodes.find<engine::Sprite>("GoldIcon");
    engine::Node* frame = nodes.find("IconKuang");
    m_iconSp = nodes.find<engine::Sprite>("IconSp", frame);
    m_lockSp = nodes.find<engine::Sprite>("LockSp", frame);
    // The result of all lookups is checked here, before the first use of a found node; a layout
    // lacking a name makes init fail.
    if (!nodes.complete()) return false;
    addChild(m_root);
    m_btnLvUp->addClickEventListener([this](engine::Ref*) { onClickSkillLvUp(); });
    return true;
}

engine::ui::TextBase* QMCardHouseSkillNode::text(const char* name) const {
    return m_root->findDescendantByName<engine::ui::TextBase>(name);
}

void QMCardHouseSkillNode::SetInfo(int heroId, int skillId, int slotIndex) {
    m_heroId = heroId;
    m_skillId = skillId;
    m_slotIndex = slotIndex;
    RefreshUi();
}

void QMCardHouseSkillNode::RefreshUi() {
    // Cleared first because the locked and hero-level branches return early and must leave it
    // false.
    m_canPay = false;
    const Skill_Info* skill = QMDataManager::getInstance()->m_SkillInfo->getInfoById(m_skillId);
    if (skill) m_name->setString(skill->name);
    m_iconSp->setTexture(QMHeroLook::iconPicture(m_skillId));
    PlayerNetData* player = PlayerNetData::getInstance();
    const auto* hero = player->getHero(m_heroId);
    int level = 0;
    if (hero) {
        // The skill levels are keyed from 1 while m_slotIndex counts from 0, so slot 0 reads key
        // 1. A missing entry leaves the level at 0.
        auto it = hero->skilllevels().find(m_slotIndex + 1);
        if (it != hero->skilllevels().end()) level = it->second;
    }
    char text[64];
    // Level 0 covers a hero not owned, a slot without an entry and a stored 0. Past the locked
    // branch hero is therefore not null, which the level check below relies on.
    const bool locked = level <= 0;
    m_lockSp->setVisible(locked);
    m_lockTxt->setVisible(locked);
    for (engine::Node* node : {static_cast<engine::Node*>(m_des), static_cast<engine::Node*>(m_needLv),
                               static_cast<engine::Node*>(m_btnLvUp), static_cast<engine::Node*>(m_lvTxt)})
        node->setVisible(!locked);
    if (locked) {
        // The opening level is ten times the slot index: slot 2 shows 20.
        std::snprintf(text, sizeof text, "%d级后开启", m_slotIndex * 10);
        m_lockTxt->setString(text);
        m_goldTxt->setVisible(false);
        m_goldIcon->setVisible(false);
        return;
    }
    m_point->setVisible(false);
    const QMHeroValue value = player->getHeroValue(m_heroId);
    m_des->setString(skill ? VornTools::convertSkillDesc(skill->desc, value, m_slotIndex) : std::string());
    std::snprintf(text, sizeof text, "%d级", level);
    m_lvTxt->setString(text);
    const int cost = QMUpgradeFunc::calSkillLevelUpNeedCoin(level);
    m_goldTxt->setString(std::to_string(cost));
    // A skill of level n needs a hero of level 5 * n for its next step. With skill level 3 the
    // hero must have reached 15; at 14 the price gives way to the required level and the button is
    // disabled.
    if (hero->level() < 5 * level) {
        std::snprintf(text, sizeof text, "需要%d级", 5 * level);
        m_needLv->setString(text);
        m_needLv->setVisible(true);
        m_goldIcon->setVisible(false);
        m_goldTxt->setVisible(false);
        m_btnLvUp->setEnabled(false);
        return;
    }
    m_needLv->setVisible(false);
    m_goldIcon->setVisible(true);
    m_goldTxt->setVisible(true);
    m_btnLvUp->setEnabled(true);
    // Gold equal to the cost is enough. The button stays enabled when gold is short, so that a tap
    // can still bring up the toast.
    m_canPay = player->getCurrency(CURRENCY_GOLD) >= cost;
    m_point->setVisible(m_canPay);
}

void QMCardHouseSkillNode::onClickSkillLvUp() {
    if (!m_canPay) {
        QMSharedInterface::getInstance()->addToast("金币不足。");
        return;
    }
    auto body = std::make_unique<pb::ReqHeroSkillLevelUpData>();
    body->set_heroid(m_heroId);
    // Sent counted from 1, matching the key RefreshUi reads. Nothing is changed locally, so the
    // row keeps its old level until RefreshUi runs again.
    body->set_skillidx(m_slotIndex + 1);
    HttpTool::getInstance()->send(pb::ReqHeroSkillLevelUp, std::move(body), true);
}

void QMCardHouseSkillNode::playLevelUpAni() {
    auto* effect = SkeletonManager::getInstance()->createAnimation("spine/ui/cl_skill.json", "spine/ui/cl.atlas");
    if (!effect) return;
    effect->setPosition(engine::Vec2(-248, 0));
    effect->setScale(0.78f);
    // The animation plays once and then removes its node, so repeated level-ups leave no finished
    // effects among the children.
    effect->setCompleteListener([effect](engine::TrackEntry*) { effect->removeFromParent(); });
    effect->setAnimation(0, "cl_Skill", false);
    addChild(effect);
}
