/*
 * Draws one hero of the list and keeps the two flags the list needs to decide what a tap does.
 * setHeroId is the single entry for data: it combines the hero's table row with the player's
 * heroes and fragments, then sets the artwork, the marks, m_locked and m_full, and passes the id
 * on to the fragment bar. The flags are a snapshot from that call, so the card must be filled
 * again after the player's data changes. Taps go through the tap filter to the stored callback.
 */
#include "Classes/Screens/Hero/QMCardListCardNode.h"

#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Data/QMHeroInfo.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Screens/Hero/QMCardListFragBar.h"
#include "Classes/Screens/Hero/QMHeroFragRule.h"
#include "engine/app/actions/FadeTo.h"
#include "engine/app/actions/RepeatForever.h"
#include "engine/app/actions/Sequence.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

#include <string>

namespace {} // namespace

// An id without a table row still gives a card, with the id stored and nothing drawn for it. The
// list creates its pooled cards with id 0 and fills them later.
QMCardListCardNode* QMCardListCardNode::create(int heroId) {
    QMCardListCardNode* card = engine::makeAutoreleased<QMCardListCardNode>();
    if (card) card->setHeroId(heroId);
    return card;
}

bool QMCardListCardNode::init() {
    if (!engine::Node::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    LayoutNodes nodes(root, kLayoutFile);
    m_nodeCard = nodes.find("NodeCard");
    m_frame = nodes.find<engine::Sprite>("sp_card_frame", m_nodeCard);
    m_icon = nodes.find<engine::Sprite>("sp_icon", m_nodeCard);
    m_redPoint = nodes.find<engine::Sprite>("sp_c_red_point", m_nodeCard);
    m_attackType = nodes.find<engine::Sprite>("sp_attack_type", m_nodeCard);
    m_levelBg = nodes.find<engine::Sprite>("sp_cardLevel_bg", m_nodeCard);
    m_newMark = nodes.find<engine::Sprite>("sp_cl_xin", m_nodeCard);
    m_teamMark = nodes.find<engine::Sprite>("sp_shangzheng_flag", m_nodeCard);
    m_light = nodes.find<engine::Sprite>("sp_cl_icon_light", m_nodeCard);
    m_star = nodes.find<engine::Sprite>("sp_star", m_nodeCard);
    m_lblLevel = nodes.find<engine::ui::TextBase>("lbl_heroLevel", m_nodeCard);
    m_lblStar = nodes.find<engine::ui::TextBase>("lbl_herostar", m_nodeCard);
    m_lblName = nodes.find<engine::ui::TextBase>("lbl_heroname", m_nodeCard);
    // The button is a direct child of the root and is fetched without LayoutNodes, so it needs its
    // own null check below, and root is tested before use.
    m_btn = root ? root->getChildByName<engine::ui::Button>("btn") : nullptr;
    if (!nodes.complete() || !m_btn) return false;
    addChild(root);
    QMTapFilter::attach(m_btn, m_tap, [this] { onHeroCardClick(); });
    m_fragBar = QMCardListFragBar::create(1);
    if (!m_fragBar) return false;
    m_fragBar->setPosition(engine::Vec2(0, -142));
    addChild(m_fragBar);
    m_light->setVisible(false);
    return true;
}

// Finds direct children of NodeCard only, so the button and the fragment bar cannot be reached
// this way.
engine::Node* QMCardListCardNode::part(const char* name) const { return m_nodeCard->getChildByName(name); }

// The callback is empty until the list sets one; a tap before that does nothing.
void QMCardListCardNode::onHeroCardClick() {
    if (m_clickCallback) m_clickCallback();
}

void QMCardListCardNode::setHeroId(int heroId) {
    m_heroId = heroId;
    const Hero_Info* row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(heroId);
    if (!row) return;
    PlayerNetData* player = PlayerNetData::getInstance();
    PlayerNetDataHelper* helper = PlayerNetDataHelper::getInstance();
    // The rarity picks the frame by name: rare 3 gives cl_h_3.png.
    m_frame->setSpriteFrame("cl_h_" + std::to_string(row->rare) + ".png");
    m_icon->setTexture("pic/card/card_" + std::to_string(heroId) + ".jpg");
    m_lblName->setString(row->name);
    if (const char* range = QMHeroLook::rangeIcon(row->atkRange)) m_attackType->setSpriteFrame(range);

    const auto* hero = player->getHero(heroId);
    const int frags = player->getFrag(heroId);
    auto* shaders = VornShaderManager::getInstance();
    // The program is set on every call, owned or not, so a card greyed for its previous hero gets
    // its colours back.
    engine::Program* look =
        shaders->getProgram(hero ? VornShaderManager::Shader::Default : VornShaderManager::Shader::Grey);
    for (engine::Sprite* sprite : {m_frame, m_icon, m_attackType, m_star}) sprite->setProgram(look);
    m_light->setVisible(false);
    // These marks make sense only for an owned hero. They are all switched together here, and the
    // owned branch below then narrows the red point, the new mark and the team mark.
    for (engine::Node* mark : {static_cast<engine::Node*>(m_redPoint), static_cast<engine::Node*>(m_newMark),
                               static_cast<engine::Node*>(m_teamMark), static_cast<engine::Node*>(m_levelBg),
                               static_cast<engine::Node*>(m_lblLevel)})
        mark->setVisible(hero != nullptr);
    // A pooled card may still pulse from its previous hero.
    m_teamMark->stopAllActions();
    // Stopping the pulse midway leaves the opacity wherever it was, anywhere between 100 and 255,
    // so it is put back to full.
    m_teamMark->setOpacity(255);

    if (hero) {
        m_locked = false;
        m_lblLevel->setString(std::to_string(hero->level()));
        m_lblStar->setString(std::to_string(hero->star()));
        if (hero->star() != 6)
            m_full = frags >= QMDataManager::getInstance()->m_GameConfig->getStarUpFragCost(hero->star());
        // One of the three checks is enough to show the point.
        m_redPoint->setVisible(helper->heroCanLevelUpOrStarUp(heroId) || helper->heroCanSkillLevelUp(heroId) ||
                               helper->heroShowEquipRedPoint(heroId));
        m_newMark->setVisible(hero->isnew());
        // The mark of a hero in the team fades to 100 and back to 255, half a second each way,
        // until the actions are stopped by the next setHeroId.
        if (helper->teamHasHero(TEAM_STORY, 1, heroId)) {
            m_teamMark->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeTo::create(0.5f, 100), engine::FadeTo::create(0.5f, 255))));
        } else {
            m_teamMark->setVisible(false);
        }
    } else {
        // A hero not owned shows its starting stars from the table, and full now means enough
        // fragments to summon it. With a threshold of 30, holding 30 is full and 29 is not.
        m_locked = true;
        m_lblStar->setString(std::to_string(row->initStar));
        m_full = frags >= QMHeroFragRule::cardUnlockThreshold(*row);
    }
    // The bar reads the player's data itself and needs nothing but the id.
    m_fragBar->setHeroId(heroId);
}
