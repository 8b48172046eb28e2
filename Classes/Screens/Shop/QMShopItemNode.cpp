/*
 * Shows one shop slot as a card, flips it to other content and asks before buying. The card keeps
 * only the slot's type and index and looks the item up in the player state whenever it needs it.
 * switchInfo() and switchToEmpty() share turn(), which changes the content while the card is
 * edge-on and blocks purchases until the turn ends.
 */
#include "Classes/Screens/Shop/QMShopItemNode.h"

#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "engine/app/Director.h"
#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/OrbitCamera.h"
#include "engine/app/actions/Sequence.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichElementText.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "message.pb.h"

#include <cmath>
#include <numbers>

namespace pb = VevovOveDede::HttpMessage;

namespace {

// The card's angle from the screen's centre line, in degrees.
float cardAngle(float worldX) {
    // x = 640 gives 0 degrees, 1263.5 gives 45 and 16.5 gives -45. The arctangent keeps the result
    // between -90 and 90, so neither turn time can be negative.
    return static_cast<float>(std::atan((worldX - 640.0f) / 623.5f) * 180.0 / std::numbers::pi);
}

const char* currencyFrame(int subType) {
    switch (subType) {
        case CURRENCY_GOLD: return "c_coin.png";
        case CURRENCY_DIAMOND: return "c_gem.png";
        case CURRENCY_HONOR: return "p_honor_coin.png";
        default: return nullptr;
    }
}

} // namespace

QMShopItemNode* QMShopItemNode::create() { return engine::makeAutoreleased<QMShopItemNode>(); }

bool QMShopItemNode::init() {
    if (!Node::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);
    LayoutNodes nodes(root, kLayoutFile);
    price_ = nodes.find<engine::ui::Text>("lbl_price");
    buy_ = nodes.find<engine::ui::Button>("btn_buy");
    priceIcon_ = nodes.find<engine::Sprite>("sp_p_coin");
    soldOut_ = nodes.find<engine::ui::Text>("lbl_soldout");
    soldOutMark_ = nodes.find<engine::Sprite>("sp_p_soldout");
    iconHolder_ = nodes.find("NodeIcon");
    // The back is searched inside the holder, so a missing holder skips this step and complete()
    // then ends init().
    if (iconHolder_) back_ = nodes.find<engine::Sprite>("sp_back", iconHolder_);
    if (!nodes.complete()) return false;

    back_->setVisible(false);
    back_->setLocalZOrder(2);
    icon_ = QMAwardIconNode::create(0, 0, 0);
    if (!icon_) return false;
    icon_->setScale(1.25f);
    iconHolder_->addChild(icon_);
    buy_->addClickEventListener([this](engine::Ref* sender) { onBtnBuyClick(sender); });
    return true;
}

// The slot is stored first, because onBtnBuyClick() finds its item through it.
void QMShopItemNode::setInfo(ShopType type, int index) {
    type_ = type;
    index_ = index;
    const pb::PBShopItem* item = PlayerNetData::getInstance()->getShopItem(type, index);
    if (!item) return;
    icon_->setInfo(item->itemmaintype(), item->itemsubtype(), item->count());
    if (item->pricemaintype() == REWARD_CURRENCY) {
        // An unknown currency has no frame, and the icon then keeps its present picture.
        if (const char* frame = currencyFrame(item->pricesubtype())) priceIcon_->setSpriteFrame(frame);
    }
    price_->setString(VornTools::numToStringForTTF(item->price()));
    setEnable(!item->issold());
}

// Price and sold-out nodes are switched in opposition, so one group shows at a time.
void QMShopItemNode::setEnable(bool enabled) {
    enabled_ = enabled;
    icon_->setIconGray(!enabled);
    buy_->setEnabled(enabled);
    price_->setVisible(enabled);
    priceIcon_->setVisible(enabled);
    soldOut_->setVisible(!enabled);
    soldOutMark_->setVisible(!enabled);
}

// A half turn of 180 degrees takes kTurnTime, and this is the share up to the edge. At 45 degrees
// it is a quarter, turnBackTime() gives the other three quarters, and the two add up to kTurnTime
// at any position.
float QMShopItemNode::turnOutTime(float x) { return (90.0f - cardAngle(x)) * kTurnTime / 180.0f; }

float QMShopItemNode::turnBackTime(float x) { return (cardAngle(x) + 90.0f) * kTurnTime / 180.0f; }

void QMShopItemNode::turn(std::function<void()> atEdge, bool fadeBackIn) {
    const float x = convertToWorldSpace(engine::Vec2::ZERO).x;
    const float a = cardAngle(x);
    const float out = turnOutTime(x);
    const float back = turnBackTime(x);
    // Stopping an unfinished turn also drops its closing callback, the one that clears turning_.
    // The new sequence brings its own, so the flag is still cleared at the end.
    iconHolder_->stopAllActions();
    // Until the card has turned back, a tap would buy what the card showed
    // before the turn or what it is about to show: it takes none.
    turning_ = true;
    // The edge lies at a - 90 as seen from the card's place on screen. The second orbit starts
    // half a turn further, at a + 90, and ends at 0: for a = 45 the card goes from 0 to -45, then
    // from 135 back to 0.
    iconHolder_->runAction(engine::Sequence::create(
        engine::OrbitCamera::create(out, 1, 0, 0, a - 90.0f, 0, 0), engine::CallFunc::create(std::move(atEdge)),
        engine::OrbitCamera::create(back, 1, 0, a + 90.0f, -90.0f - a, 0, 0),
        engine::CallFunc::create([this] { turning_ = false; })));
    // Runs beside the orbit and reaches full transparency at the edge. Without fadeBackIn the
    // return takes no time, which suits a card that is hidden at that moment.
    iconHolder_->runAction(
        engine::Sequence::create(engine::FadeOut::create(out), engine::FadeIn::create(fadeBackIn ? back : 0.0f)));
}

void QMShopItemNode::switchInfo(ShopType type, int index) {
    turn(
        [this, type, index] {
            // An earlier switchToEmpty() may have hidden the whole node, so it is shown again
            // before it is filled.
            setVisible(true);
            setInfo(type, index);
        },
        true);
}

void QMShopItemNode::switchToEmpty() {
    turn(
        [this] {
            setVisible(false);
            // Undoes the fade out, so that the holder is not left transparent when the card is
            // next shown.
            iconHolder_->setOpacity(255);
        },
        false);
}

void QMShopItemNode::onBtnBuyClick(engine::Ref*) {
    if (turning_) return;
    const pb::PBShopItem* item = PlayerNetData::getInstance()->getShopItem(type_, index_);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!item || !running) return;
    QMCommonDialog* dialog = QMCommonDialog::create(1);
    if (!dialog) return;

    auto* text = engine::ui::RichText::create();
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(engine::Size(380, 160));
    const char* font = "fonts/heiti.ttf";
    std::string name = VornTools::getItemName(item->itemmaintype(), item->itemsubtype());
    // The count is added only above one: three pieces append "X3", a single piece shows the bare
    // name.
    if (item->count() > 1) name += "X" + std::to_string(item->count());
    text->pushBackElement(engine::ui::RichElementText::create(0, engine::Color3B::WHITE, 255, "确认兑换", font, 28));
    text->pushBackElement(engine::ui::RichElementText::create(1, engine::Color3B::RED, 255, name, font, 28));
    text->pushBackElement(engine::ui::RichElementText::create(2, engine::Color3B::WHITE, 255, "？", font, 28));
    text->formatText();
    dialog->setContent(text);

    // Type and index are copied into the callback, so a card that is switched or removed while the
    // dialog is open does not change the purchase. The request counts slots from 1: index 0 is
    // sent as 1.
    const ShopType type = type_;
    const int idx = index_ + 1;
    dialog->setOkCallBack([type, idx] {
        auto body = std::make_unique<pb::ReqShopBuyData>();
        body->set_shoptype(type);
        body->set_idx(idx);
        HttpTool::getInstance()->send(pb::ReqShopBuy, std::move(body), true);
    });
    // The dialog hangs on the running scene, not on the card, so hiding or turning the card does
    // not affect it.
    running->addChild(dialog, 100);
}
