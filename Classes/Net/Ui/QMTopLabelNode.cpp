/*
 * Shows one number of the player's data next to an icon and keeps it current while the node is on
 * stage. Creation loads the layout, finds its three parts by name and then applies the type, which
 * picks the icon and decides where refreshValue reads. Entering the stage registers three
 * observers, leaving it removes them, and each event leads back to refreshValue. The number is
 * read from PlayerNetData each time, never from the event or the response.
 */
#include "Classes/Net/Ui/QMTopLabelNode.h"

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Proto/MessageIds.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/Widget.h"

#include <string>

namespace {

// Both power types share one picture. Null means that the type has no look of its own, which
// setLabelType takes as the sign to change nothing on screen.
const char* iconFrameOf(int labelType) {
    switch (labelType) {
        case TopLabelNodeType_Coin: return "icon_coin_1.png";
        case TopLabelNodeType_Gem: return "icon_gem_1.png";
        case TopLabelNodeType_StoryPower:
        case TopLabelNodeType_PvpPower: return "icon_story_power_1.png";
        case TopLabelNodeType_Honor: return "p_honor_coin.png";
        default: return nullptr;
    }
}

} // namespace

QMTopLabelNode* QMTopLabelNode::create() { return engine::makeAutoreleased<QMTopLabelNode>(); }

QMTopLabelNode* QMTopLabelNode::addTo(engine::Node* holder, int labelType,
                                      std::function<void(engine::Ref* sender)> onPlus) {
    QMTopLabelNode* label = create(labelType, true);
    // The label is created before holder is checked. It is autoreleased, so with a null holder it
    // is simply dropped and nobody has to free it.
    if (!label || !holder) return nullptr;
    label->setButtonClickCallback(std::move(onPlus));
    holder->addChild(label);
    return label;
}

QMTopLabelNode* QMTopLabelNode::create(int labelType, bool showButton) {
    return engine::makeAutoreleased<QMTopLabelNode>(&QMTopLabelNode::initWithType, labelType, showButton);
}

bool QMTopLabelNode::init() {
    if (!engine::Node::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) {
        engine::logError("top label: can not build %s", kLayoutFile);
        return false;
    }
    addChild(root);
    m_icon = root->getChildByName<engine::Sprite>("sp_icon");
    m_numText = root->getChildByName<engine::ui::TextBase>("lbl_num");
    m_addButton = root->getChildByName<engine::ui::Widget>("btn_add");
    // The other methods use these three pointers without a check, so a layout lacking one of them
    // must fail here. The parts belong to the layout tree added above and live as long as it does.
    if (!m_icon || !m_numText || !m_addButton) {
        engine::logError("%s: needs \"sp_icon\", \"lbl_num\" and \"btn_add\"", kLayoutFile);
        return false;
    }
    return true;
}

bool QMTopLabelNode::initWithType(int labelType, bool showButton) {
    // The parts must have been found first, since both setters below use them at once.
    if (!init()) return false;
    setLabelType(labelType);
    setButtonShow(showButton);
    return true;
}

void QMTopLabelNode::setLabelType(int labelType) {
    // The type is stored even if it is unknown. After setLabelType(6), getLabelType returns 6,
    // while the icon and the number stay as they were.
    m_labelType = labelType;
    const char* frame = iconFrameOf(labelType);
    if (!frame) return;
    m_icon->setSpriteFrame(frame);
    refreshValue();
}

void QMTopLabelNode::setButtonShow(bool show) { m_addButton->setVisible(show); }

void QMTopLabelNode::setButtonClickCallback(std::function<void(engine::Ref* sender)> callback) {
    m_addButton->addClickEventListener(std::move(callback));
}

bool QMTopLabelNode::isCurrency() const {
    return m_labelType == TopLabelNodeType_Coin || m_labelType == TopLabelNodeType_Gem ||
        m_labelType == TopLabelNodeType_Honor;
}

bool QMTopLabelNode::isPower() const {
    return m_labelType == TopLabelNodeType_StoryPower || m_labelType == TopLabelNodeType_PvpPower;
}

void QMTopLabelNode::refreshValue() {
    PlayerNetData* player = PlayerNetData::getInstance();
    if (isCurrency()) {
        // The last branch needs no test of its own: isCurrency has let in only coin, gem and
        // honor.
        const CurrencyType currency = m_labelType == TopLabelNodeType_Coin ? CURRENCY_GOLD
            : m_labelType == TopLabelNodeType_Gem                          ? CURRENCY_DIAMOND
                                                                           : CURRENCY_HONOR;
        m_numText->setString(std::to_string(player->getCurrency(currency)));
    } else if (isPower()) {
        const auto* power = player->getPower(m_labelType == TopLabelNodeType_StoryPower ? POWER_STORY : POWER_PVP);
        // Without a record for this power the former text stays.
        if (!power) return;
        // The count comes first, then the maximum: 30 of 60 reads "30/60".
        m_numText->setString(std::to_string(power->count()) + "/" + std::to_string(power->max()));
    }
}

void QMTopLabelNode::onEnter() {
    engine::Node::onEnter();
    // Guards against registering twice, which would have each event handled more than once.
    if (m_observing) return;
    auto* hub = ObserverCenter::getInstance();
    hub->addObserver(this, &QMTopLabelNode::onInfoChange, EVENT_INFO_CHANGE);
    hub->addServerObserver(this, &QMTopLabelNode::onReqPower, VevovOveDede::HttpMessage::OnReqGetUserPower, 0);
    hub->addServerObserver(this, &QMTopLabelNode::onReqCurrency, VevovOveDede::HttpMessage::OnReqGetUserCurrency, 0);
    m_observing = true;
}

void QMTopLabelNode::onExit() {
    removeObservers();
    engine::Node::onExit();
}

// Covers a node destroyed without onExit, as the hub would otherwise keep a pointer to it. After a
// normal onExit the flag is already false and the call does nothing.
QMTopLabelNode::~QMTopLabelNode() { removeObservers(); }

void QMTopLabelNode::removeObservers() {
    if (!m_observing) return;
    auto* hub = ObserverCenter::getInstance();
    hub->removeObserver(this, EVENT_INFO_CHANGE);
    hub->removeServerObserver(this, VevovOveDede::HttpMessage::OnReqGetUserPower);
    hub->removeServerObserver(this, VevovOveDede::HttpMessage::OnReqGetUserCurrency);
    m_observing = false;
}

void QMTopLabelNode::onInfoChange(int, void*) { refreshValue(); }

void QMTopLabelNode::onReqCurrency(const QMHttpResponse& response) {
    // The observers are registered whatever the type, so the filter is here: a currency response
    // leaves a power label alone, and onReqPower does the reverse.
    if (response.rstCode == 0 && isCurrency()) refreshValue();
}

void QMTopLabelNode::onReqPower(const QMHttpResponse& response) {
    if (response.rstCode == 0 && isPower()) refreshValue();
}
