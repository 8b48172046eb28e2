/*
 * Shows one piece of equipment in a small popup and turns its buttons into requests or a callback.
 * init wires the layout once and hands over to setInfo, which fills in the piece and lets the mode
 * decide which buttons appear. The lock button only sends a request; the picture changes when the
 * server's reply arrives through an observer held between onEnter and onExit. The enhance and
 * equip buttons, like a touch on the panel, also remove the dialog.
 */
#include "Classes/Screens/Equip/QMEquipInfoDialog.h"

#include "Classes/Data/Value/QMEquipmentValue.h"
#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMEquipmentInfo.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Proto/MessageIds.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichElementNewLine.h"
#include "engine/ui/RichElementText.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextBase.h"
#include "message.pb.h"

#include <memory>

namespace {

namespace pb = VevovOveDede::HttpMessage;

const engine::Color3B kPropColour(101, 67, 39);

// Removes the dialog once the current touch handling has returned.
void leave(engine::Node* dialog) {
    // The extra reference keeps the dialog alive while its parent lets go of it. The release may
    // then destroy it, so a caller without its own reference must not touch members afterwards.
    dialog->retain();
    dialog->removeFromParent();
    dialog->release();
}

} // namespace

QMEquipInfoDialog* QMEquipInfoDialog::create(const std::string& uid, int mode) {
    return engine::makeAutoreleased<QMEquipInfoDialog>(&QMEquipInfoDialog::init, uid, mode);
}

// Covers a dialog destroyed while still registered; after a normal onExit the flag makes this call
// do nothing.
QMEquipInfoDialog::~QMEquipInfoDialog() { removeObservers(); }

bool QMEquipInfoDialog::init(const std::string& uid, int mode) {
    if (!engine::Node::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    m_timeline = engine::LayoutReader::createTimeline(kLayoutFile);
    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* window = nodes.find("Window");
    m_imgBg = nodes.find<engine::ui::ImageView>("img_bg", window);
    engine::Node* nodeIcon = nodes.find("NodeIcon", window);
    m_iconBg = nodes.find<engine::Sprite>("Bg", nodeIcon);
    m_icon = nodes.find<engine::Sprite>("Icon", nodeIcon);
    m_iconTxt = nodes.find<engine::ui::TextBase>("Txt", nodeIcon);
    m_lblName = nodes.find<engine::ui::TextBase>("lbl_name", window);
    m_nodeProp = nodes.find("NodeProp", window);
    m_btnLock = nodes.find<engine::ui::Button>("btn_lock", window);
    m_btnEnhance = nodes.find<engine::ui::Button>("btn_enhance", window);
    m_btnEquip = nodes.find<engine::ui::Button>("btn_equip", window);
    m_btnEquipTxt = nodes.find<engine::ui::TextBase>("txt", m_btnEquip);
    m_panel = nodes.find<engine::ui::Layout>("Panel");
    if (!nodes.complete() || !m_timeline) return false;
    addChild(root);
    // The timeline advances only as an action run by root, so it is attached before setInfo plays
    // "open".
    root->runAction(m_timeline);
    m_btnLock->addClickEventListener([this](engine::Ref*) { onClickBtnLock(); });
    m_btnEnhance->addClickEventListener([this](engine::Ref*) { onClickBtnEnhance(); });
    m_btnEquip->addClickEventListener([this](engine::Ref*) { onClickBtnEquip(); });
    m_panel->setTouchEnabled(true);
    m_panel->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
        // Reacts to the touch going down, so the dialog leaves without waiting for the finger to
        // lift.
        if (type == engine::ui::TouchEventType::BEGAN) leave(this);
    });
    setInfo(uid, mode);
    return true;
}

// Can be called again to show another piece: the property text is rebuilt, and every mode branch
// sets the background size, both buttons' visibility and the enhance button's position, so nothing
// of the earlier mode remains.
void QMEquipInfoDialog::setInfo(const std::string& uid, int mode) {
    m_uid = uid;
    m_mode = mode;
    m_timeline->play("open", false);
    const QMEquipmentValue value = PlayerNetData::getInstance()->getEquipValue(uid);
    // Without a config row the frame, picture and name stay as they were, while the level,
    // properties and buttons below are still updated.
    if (value.row) {
        m_iconBg->setSpriteFrame("c_e_" + std::to_string(value.row->rare) + ".png");
        m_icon->setTexture(QMHeroLook::iconPicture(value.row->id));
        m_lblName->setString(value.row->name);
    }
    m_iconTxt->setString("+" + std::to_string(value.level));

    m_nodeProp->removeAllChildren();
    m_props = engine::ui::RichText::create();
    m_props->setAnchorPoint(engine::Vec2(0, 1));
    // Turning this off makes the text keep the fixed 200 x 65 area set next instead of sizing
    // itself to its content.
    m_props->ignoreContentAdaptWithSize(false);
    m_props->setContentSize(engine::Size(200, 65));
    int tag = 0;
    // Each property becomes one line of three elements: name, number, line break. The running tag
    // gives the first property 0 to 2 and the second 3 to 5.
    for (const QMEquipmentValue::Property& property : value.properties) {
        const int type = static_cast<int>(property.type);
        m_props->pushBackElement(engine::ui::RichElementText::create(
            tag++, kPropColour, 255, VornTools::getEquipPropName(type), "fonts/heiti.ttf", 22));
        m_props->pushBackElement(engine::ui::RichElementText::create(
            tag++, kPropColour, 255, VornTools::getEquipPropNum(type, property.value), "fonts/heiti.ttf", 22));
        m_props->pushBackElement(engine::ui::RichElementNewLine::create(tag++, kPropColour, 255));
    }
    m_nodeProp->addChild(m_props);

    m_locked = value.isLock;
    showLock();
    const engine::Size tall(320, 215);
    // Mode 1 offers enhance and equip, mode 2 enhance alone, and other values neither, on a
    // shorter background. With enhance alone its x is 160, half of the 320 width.
    switch (mode) {
        case 1:
            m_imgBg->setContentSize(tall);
            m_btnEnhance->setVisible(true);
            m_btnEnhance->setPositionX(90);
            m_btnEquip->setVisible(true);
            // A heroId other than 0 means a hero wears the piece, so the button offers to take it
            // off; onClickBtnEquip makes the same distinction.
            m_btnEquipTxt->setString(value.heroId != 0 ? "卸下" : "装备");
            break;
        case 2:
            m_imgBg->setContentSize(tall);
            m_btnEnhance->setVisible(true);
            m_btnEnhance->setPositionX(160);
            m_btnEquip->setVisible(false);
            break;
        default:
            m_imgBg->setContentSize(engine::Size(320, 140));
            m_btnEnhance->setVisible(false);
            m_btnEnhance->setPositionX(90);
            m_btnEquip->setVisible(false);
            break;
    }
    // Only a level equal to the maximum disables the button: were the maximum 30, a +29 piece
    // could still be enhanced and a +30 piece could not.
    m_btnEnhance->setEnabled(value.level != QMDataManager::getInstance()->m_GameConfig->getInt32("EquipMaxLevel"));
}

void QMEquipInfoDialog::showLock() {
    // The picture shows what a tap will do, not the current state: a locked piece shows the unlock
    // frame. Normal, pressed and disabled share it.
    const char* frame = m_locked ? "e_btn_unlock.png" : "e_btn_lock.png";
    m_btnLock->loadTextures(frame, frame, frame, engine::ui::TextureResType::PLIST);
}

void QMEquipInfoDialog::onEnter() {
    engine::Node::onEnter();
    // The flag keeps registration and removal paired, so entering twice never registers twice.
    if (observing_) return;
    ObserverCenter::getInstance()->addServerObserver(this, &QMEquipInfoDialog::onReqLockEquip, pb::OnReqLockEquip, 0);
    observing_ = true;
}

void QMEquipInfoDialog::onExit() {
    removeObservers();
    engine::Node::onExit();
}

void QMEquipInfoDialog::removeObservers() {
    if (!observing_) return;
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqLockEquip);
    observing_ = false;
}

void QMEquipInfoDialog::onClickBtnLock() {
    // Asks for the opposite of the state shown: 0 when locked, 1 when not. m_locked stays
    // unchanged until onReqLockEquip, so a failed request leaves the button correct.
    auto body = std::make_unique<pb::ReqLockEquipData>();
    body->set_uid(m_uid);
    body->set_lockorunlock(m_locked ? 0 : 1);
    HttpTool::getInstance()->send(pb::ReqLockEquip, std::move(body), true);
}

// The observer hears lock replies for other pieces too, so the uid must match. The new state is
// taken from the reply rather than by flipping m_locked.
void QMEquipInfoDialog::onReqLockEquip(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* reply = response.body<pb::OnReqLockEquipData>();
    if (!reply || reply->uid() != m_uid) return;
    m_locked = reply->islock();
    showLock();
}

void QMEquipInfoDialog::onClickBtnEnhance() {
    // The callback may itself remove the dialog; this reference keeps it valid for the leave call
    // that follows.
    retain();
    if (m_enhanceCallback) m_enhanceCallback();
    leave(this);
    release();
}

void QMEquipInfoDialog::onClickBtnEquip() {
    // Reads the piece afresh, so the request follows its state at the tap rather than when the
    // dialog was filled.
    const QMEquipmentValue value = PlayerNetData::getInstance()->getEquipValue(m_uid);
    auto body = std::make_unique<pb::ReqChangeEquipData>();
    body->set_heroid(m_heroId);
    body->set_equiptype(value.row ? value.row->type : 0);
    // The uid goes along only when no hero wears the piece. For a worn piece the request carries
    // just the hero and equipment type, which is how taking off is expressed.
    if (value.heroId == 0) body->set_equipuid(m_uid);
    HttpTool::getInstance()->send(pb::ReqChangeEquip, std::move(body), true);
    leave(this);
}
