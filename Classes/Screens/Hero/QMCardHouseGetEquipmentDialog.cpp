/*
 * Shows which story stage yields the piece for one hero slot and leads either there or to the
 * gacha. init must succeed before setInfo, which writes to the layout's nodes unchecked. setInfo
 * stores the story type, chapter and stage that onClickBtnGoLevel later passes on, so the button
 * follows the slot shown last.
 */
#include "Classes/Screens/Hero/QMCardHouseGetEquipmentDialog.h"

#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMEquipmentInfo.h"
#include "Classes/Data/QMStageInfo.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

#include <cstdio>

namespace {

// Returns null for a value outside the five slots; setInfo then leaves the frame as it was.
const char* slotFrame(EquipType slot) {
    switch (slot) {
        case EQUIP_WEAPON: return "c_equip_weapon.png";
        case EQUIP_ARMOR: return "c_equip_armor.png";
        case EQUIP_BOOTS: return "c_equip_shoe.png";
        case EQUIP_TRINKET: return "c_equip_trinket.png";
        case EQUIP_ARTIFACT: return "c_equip_special.png";
        default: return nullptr;
    }
}

} // namespace

bool QMCardHouseGetEquipmentDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    LayoutNodes nodes(root, kLayoutFile);
    m_equipmentIcon = nodes.find<engine::Sprite>("EquipmentIcon");
    engine::Node* pub = nodes.find("JiuGuanNode");
    m_gashponBtn = nodes.find<engine::ui::Button>("Btn", pub);
    engine::Node* level = nodes.find("LevelNode");
    m_levelSp = nodes.find<engine::Sprite>("Sp", level);
    m_levelIcon = nodes.find<engine::Sprite>("Icon", m_levelSp);
    m_levelTxt = nodes.find<engine::ui::TextBase>("LevelTxt", level);
    m_nameTxt = nodes.find<engine::ui::TextBase>("NameTxt", level);
    m_levelBtn = nodes.find<engine::ui::Button>("Btn", level);
    // The close button is looked up among the root's direct children and outside LayoutNodes, so
    // complete doesn't cover it and it needs its own null check.
    m_closeBtn = root ? root->getChildByName<engine::ui::Button>("CloseBtn") : nullptr;
    if (!nodes.complete() || !m_closeBtn) return false;
    // The layout is attached after the checks, so a failed init adds no part of it to the dialog.
    addChild(root);
    m_gashponBtn->addClickEventListener([this](engine::Ref*) { onClickBtnGoGashpon(); });
    m_levelBtn->addClickEventListener([this](engine::Ref*) { onClickBtnGoLevel(); });
    m_closeBtn->addClickEventListener([this](engine::Ref*) { onClickBtnClose(); });
    return true;
}

void QMCardHouseGetEquipmentDialog::setInfo(int heroId, EquipType slot) {
    m_heroId = heroId;
    m_slot = slot;
    if (const char* frame = slotFrame(slot)) m_equipmentIcon->setSpriteFrame(frame);
    const QMHeroValue value = PlayerNetData::getInstance()->getHeroValue(heroId);
    int equipId = 0;
    // The lookup below fills these through references. Resetting them first keeps the previous
    // slot's stage from surviving a lookup that leaves them unset.
    m_storyType = STORY_NORMAL;
    m_chapterId = 0;
    m_stageId = 0;
    const bool open = value.getEquipGetInfo(slot, equipId, m_storyType, m_chapterId, m_stageId);
    // Set before the early return, so the button is also disabled when no piece is known.
    m_levelBtn->setEnabled(open && equipId != 0);
    const Equipment_Info* row = QMDataManager::getInstance()->m_EquipmentInfo->getInfoById(equipId);
    if (equipId == 0 || !row) {
        m_levelTxt->setString("");
        m_nameTxt->setString("");
        return;
    }
    m_levelSp->setSpriteFrame("c_e_" + std::to_string(row->rare) + ".png");
    m_levelIcon->setTexture(QMHeroLook::iconPicture(equipId));
    char text[64];
    // Only the last three digits of the chapter id are shown: normal chapter 1003, stage 5 reads
    // "简单 3-5".
    std::snprintf(text, sizeof text, "%s %d-%d", m_storyType == STORY_HARD ? "困难" : "简单", m_chapterId % 1000,
                  m_stageId);
    m_levelTxt->setString(text);
    const Stage_Info* stage =
        QMDataManager::getInstance()->m_StageInfo->getStageInfo(m_storyType, m_chapterId, m_stageId);
    m_nameTxt->setString(stage ? stage->name : std::string());
}

// Passes the full chapter id, not the shortened number from the label.
void QMCardHouseGetEquipmentDialog::onClickBtnGoLevel() {
    QMUIManager::getInstance()->EnterWorldMap(m_storyType, m_chapterId, m_stageId);
}

void QMCardHouseGetEquipmentDialog::onClickBtnGoGashpon() { QMUIManager::getInstance()->EnterGashapon(); }
