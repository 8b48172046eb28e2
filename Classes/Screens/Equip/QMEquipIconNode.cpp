/*
 * Builds an equipment icon from a layout and fills it from the player's data by uid. setUID joins
 * the player's piece with its config row and also sets the lock mark, while selection and
 * highlight change only through their own setters and reset. Taps pass through the tap filter to
 * onTap, which hands the icon itself to the owner's callback.
 */
#include "Classes/Screens/Equip/QMEquipIconNode.h"

#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMEquipmentInfo.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/app/actions/ScaleTo.h"
#include "engine/app/actions/Sequence.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

QMEquipIconNode* QMEquipIconNode::create() { return engine::makeAutoreleased<QMEquipIconNode>(); }

QMEquipIconNode* QMEquipIconNode::create(const std::string& uid) {
    QMEquipIconNode* icon = create();
    if (icon) icon->setUID(uid);
    return icon;
}

bool QMEquipIconNode::init() {
    if (!engine::Node::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    LayoutNodes nodes(root, kLayoutFile);
    m_frame = nodes.find<engine::Sprite>("sp_frame");
    m_icon = nodes.find<engine::Sprite>("sp_icon");
    m_highlight = nodes.find<engine::Sprite>("sp_hightlight");
    m_select = nodes.find<engine::Sprite>("sp_e_select");
    m_lockFlag = nodes.find<engine::Sprite>("sp_e_lock_flag");
    m_lblLv = nodes.find<engine::ui::TextBase>("lbl_lv");
    m_btn = nodes.find<engine::ui::Button>("btn");
    if (!nodes.complete()) return false;
    addChild(root);
    QMTapFilter::attach(m_btn, m_tap, [this] { onTap(); });
    // setUID never touches the selection and highlight marks, so they must start hidden here.
    m_highlight->setVisible(false);
    m_select->setVisible(false);
    m_lockFlag->setVisible(false);
    return true;
}

// Stores the uid even when the piece or its row is not found; the picture, level and lock mark
// then stay as they were.
void QMEquipIconNode::setUID(const std::string& uid) {
    m_uid = uid;
    const auto* equip = PlayerNetData::getInstance()->getEquip(uid);
    const Equipment_Info* row =
        equip ? QMDataManager::getInstance()->m_EquipmentInfo->getInfoById(equip->equipid()) : nullptr;
    if (!equip || !row) return;
    // Rarity picks the frame: rare 4 gives "c_e_4.png".
    m_frame->setSpriteFrame("c_e_" + std::to_string(row->rare) + ".png");
    m_icon->setTexture(QMHeroLook::iconPicture(row->id));
    m_lblLv->setString("+" + std::to_string(equip->level()));
    setLock(equip->islock());
}

void QMEquipIconNode::setSelected(bool selected) { m_select->setVisible(selected); }
void QMEquipIconNode::setHighlight(bool highlight) { m_highlight->setVisible(highlight); }
bool QMEquipIconNode::isSelectedShown() const { return m_select->isVisible(); }
bool QMEquipIconNode::isHighlightShown() const { return m_highlight->isVisible(); }

void QMEquipIconNode::setLock(bool locked) {
    m_locked = locked;
    m_lockFlag->setVisible(locked);
}

void QMEquipIconNode::setTouchEnable(bool enable) { m_btn->setTouchEnabled(enable); }

// Stopping a bounce midway can leave the scale anywhere from 0.9 to 1, hence the explicit 1. The
// uid, lock state and callback survive a reset.
void QMEquipIconNode::reset() {
    stopAllActions();
    setScale(1.0f);
    m_highlight->setVisible(false);
    m_select->setVisible(false);
}

// The bounce starts before the callback, so a callback that resets the icon also stops it.
void QMEquipIconNode::onTap() {
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f), engine::ScaleTo::create(0.1f, 1.0f)));
    if (m_clickCallback) m_clickCallback(this);
}
