/*
 * Turns a pay-code row into a tile with icon, count, kind and price. init loads the layout and
 * binds its nodes; setInfo relies on them, looks up the row, fills the texts and then places each
 * pair around the middle by its measured width. priceText does the price formatting without
 * touching the tile.
 */
#include "Classes/Screens/TopUp/QMChargeGrid.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Proto/GameEnums.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <cstdlib>

QMChargeGrid* QMChargeGrid::create() { return engine::makeAutoreleased<QMChargeGrid>(); }

bool QMChargeGrid::init() {
    if (!CSScrollButton::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));
    root_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!root_) return false;
    // The layout's origin goes to the middle of the tile, (90, 130), so positions in it count from
    // the centre.
    root_->setPosition(kWidth / 2, kHeight / 2);
    addChild(root_);
    LayoutNodes nodes(root_, kLayoutFile);
    num_ = nodes.find<engine::ui::Text>("lbl_num");
    type_ = nodes.find<engine::ui::Text>("lbl_item_type");
    price_ = nodes.find<engine::ui::Text>("lbl_price");
    icon_ = nodes.find<engine::Sprite>("sp_icon");
    priceIcon_ = nodes.find<engine::Sprite>("sp_price_type");
    return nodes.complete();
}

std::string QMChargeGrid::priceText(int hundredths) {
    // The sign is kept apart because -50 / 100 is 0 and would lose it; -50 gives "-0.50". Widening
    // before llabs keeps the smallest int representable once it is made positive.
    const bool negative = hundredths < 0;
    const long long amount = std::llabs(static_cast<long long>(hundredths));
    char text[32];
    if (amount % 100 == 0) {
        std::snprintf(text, sizeof text, "%s%lld", negative ? "-" : "", amount / 100);
    } else {
        // The two-digit padding keeps a leading zero: 605 becomes "6.05", not "6.5".
        std::snprintf(text, sizeof text, "%s%lld.%02lld", negative ? "-" : "", amount / 100, amount % 100);
    }
    return text;
}

void QMChargeGrid::setInfo(int payCodeId) {
    // Stored before the lookup, so getPayCodeId returns even an unknown id, while the nodes keep
    // what they showed before.
    payCodeId_ = payCodeId;
    const PayCodeConfig* row = QMDataManager::getInstance()->m_PayCodeInfo->getInfoById(payCodeId);
    if (!row) {
        engine::logError("top-up: no pay code %d", payCodeId);
        return;
    }
    icon_->setTexture("pic/icon/icon_" + std::to_string(payCodeId) + ".png");
    num_->setString(std::to_string(row->count));
    if (row->itemType == REWARD_CURRENCY && row->itemSubType == CURRENCY_DIAMOND) {
        type_->setString("钻石");
    } else if (row->itemType == REWARD_CURRENCY && row->itemSubType == CURRENCY_GOLD) {
        type_->setString("金币");
    } else if (row->itemType == REWARD_POWER) {
        type_->setString("体力");
    }
    // Measured only after both strings are set, since the widths depend on them. Widths of 60 and
    // 40 give d = 100 and positions -50 and 50.
    const float d = num_->getContentSize().width + type_->getContentSize().width;
    num_->setPositionX(-d / 2);
    type_->setPositionX(d / 2);

    priceIcon_->setSpriteFrame("c_rmb.png");
    price_->setString(priceText(row->price));
    // Only half the icon's width counts here: an icon 40 wide and a price 60 wide give m = 80 and
    // positions -40 and 40.
    const float m = priceIcon_->getContentSize().width / 2 + price_->getContentSize().width;
    priceIcon_->setPositionX(-m / 2);
    price_->setPositionX(m / 2);
}
