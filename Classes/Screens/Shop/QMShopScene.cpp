/*
 * Runs one shop at a time on a grid of eight cards that are reused for each page. createScene and
 * init build the nodes, setShopType then picks the currencies and the NPC, and onEnter either
 * requests a new offer or draws the stored one, so the type has to be set before the scene is
 * entered. Replies arrive through observers held between onEnter and onExit, and a successful
 * offer reply leads to refreshUI, which redraws from PlayerNetData and goes back to page 1. Paging
 * walks the same stored offer, with page_ counted from 1 while cards and items count from 0.
 */
#include "Classes/Screens/Shop/QMShopScene.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Ui/QMTopLabelNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Screens/Shop/QMShopItemNode.h"
#include "engine/app/Director.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/app/actions/ScaleTo.h"
#include "engine/app/actions/Sequence.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "message.pb.h"

#include <ctime>

namespace pb = VevovOveDede::HttpMessage;

namespace {

// What differs between the shops when refreshing: the daily counter of hand refreshes, the record
// of the last refresh, and the config key of the diamond price.
struct ShopLook {
    DailyLimitType refreshCounter;
    TimeRecordType lastRefresh;
    const char* refreshCostKey;
};

// Everything that is not SHOP_PVP falls through to the travel set, so a further shop type would
// share the travel counter, time record and price until it gets its own branch.
ShopLook lookOf(ShopType type) {
    if (type == SHOP_PVP) return {DAILY_SHOP_REFRESH_PVP, TIME_SHOP_REFRESH_PVP, "ShopRefreshCost_Pvp"};
    return {DAILY_SHOP_REFRESH_TRAVEL, TIME_SHOP_REFRESH_TRAVEL, "ShopRefreshCost_Travel"};
}

// Converts with the time zone of the device: timestamp 0 gives hour 8 at UTC+8. localtime_r fills
// the caller's struct instead of a shared static buffer.
int localHour(int serverTime) {
    const std::time_t t = serverTime;
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour;
}

int64_t diamonds() { return PlayerNetData::getInstance()->getCurrency(CURRENCY_DIAMOND); }

// With leftAnchored the left edge sits on `at`, so a longer text grows to the right and its start
// stays put; otherwise the default anchor is kept.
engine::Label* dialogLabel(const std::string& text, const engine::Vec2& at, bool leftAnchored) {
    engine::Label* label = engine::Label::createWithTTF(text, "fonts/heiti.ttf", 28);
    label->setPosition(at);
    if (leftAnchored) label->setAnchorPoint(engine::Vec2(0, 0.5f));
    return label;
}

} // namespace

QMShopScene* QMShopScene::createScene() { return engine::makeAutoreleased<QMShopScene>(); }

bool QMShopScene::init() {
    if (!Scene::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);

    LayoutNodes nodes(root, kLayoutFile);
    refreshTime_ = nodes.find<engine::ui::Text>("lbl_refresh_time");
    engine::Node* labelHolder1 = nodes.find("NodeLabel1");
    engine::Node* labelHolder2 = nodes.find("NodeLabel2");
    return_ = nodes.find<engine::ui::Button>("btn_return");
    refresh_ = nodes.find<engine::ui::Button>("btn_refresh");
    prePage_ = nodes.find<engine::ui::Button>("btn_prepage");
    nextPage_ = nodes.find<engine::ui::Button>("btn_nextpage");
    itemHolder_ = nodes.find("NodeItems");
    npcHolder_ = nodes.find("NodeNpc");
    pageFlagHolder_ = nodes.find("NodePageFlag");
    // One check covers all the lookups above, and it has to come before the first use of any of
    // these pointers.
    if (!nodes.complete()) return false;

    label1_ = QMTopLabelNode::create(TopLabelNodeType_Coin, false);
    label2_ = QMTopLabelNode::create(TopLabelNodeType_Gem, false);
    if (!label1_ || !label2_) return false;
    labelHolder1->addChild(label1_);
    labelHolder2->addChild(label2_);

    return_->addClickEventListener([this](engine::Ref* sender) { onBtnReturnClick(sender); });
    refresh_->addClickEventListener([this](engine::Ref* sender) { onBtnRefreshClick(sender); });
    prePage_->addClickEventListener([this](engine::Ref* sender) { onBtnPrePageClick(sender); });
    nextPage_->addClickEventListener([this](engine::Ref* sender) { onBtnNextPageClick(sender); });

    for (int i = 0; i < kPerPage; ++i) {
        items_[i] = QMShopItemNode::create();
        if (!items_[i]) return false;
        // Four columns and two rows, going right and then down: card 5 lands at x = 220, y = -190.
        items_[i]->setPosition(static_cast<float>(i % 4) * 220.0f, -static_cast<float>(i / 4) * 190.0f);
        // Cards stay hidden until refreshUI gives them an item, so nothing is offered while the
        // first request is still under way.
        items_[i]->setEmpty(true);
        itemHolder_->addChild(items_[i]);
    }
    page_ = 1;
    return true;
}

// Needs a finished init, because it writes to the labels and the NPC holder. It may be called
// again, which is why the old NPC goes first and both branches set the visibility of label2_. The
// cards are not redrawn here; they follow the new type at the next refreshUI.
void QMShopScene::setShopType(ShopType type) {
    type_ = type;
    if (npc_) {
        npc_->removeFromParent();
        npc_ = nullptr;
    }
    if (type == SHOP_PVP) {
        npc_ = SkeletonManager::getInstance()->createAnimation("spine/ui/npc_pvp_shop.json",
                                                               "spine/ui/npc_pvp_shop.atlas");
        // A missing animation is tolerated: npc_ stays null and the shop works without the figure.
        if (npc_) {
            npcHolder_->addChild(npc_);
            npc_->setAnimation(0, "Shopping", true);
        }
        label1_->setLabelType(TopLabelNodeType_Honor);
        label2_->setVisible(false);
    } else {
        label1_->setLabelType(TopLabelNodeType_Coin);
        label2_->setLabelType(TopLabelNodeType_Gem);
        label2_->setVisible(true);
    }
}

void QMShopScene::onEnter() {
    Scene::onEnter();
    ObserverCenter* center = ObserverCenter::getInstance();
    // The observers are in place before the request below is sent, so its reply finds a handler.
    center->addServerObserver(this, &QMShopScene::onReqGetUserShopInfo, pb::OnReqGetUserShopInfo, 0);
    center->addServerObserver(this, &QMShopScene::onReqRefreshShop, pb::OnReqRefreshShop, 0);
    center->addServerObserver(this, &QMShopScene::onReqShopBuy, pb::OnReqShopBuy, 0);
    if (checkRefresh()) {
        HttpTool::getInstance()->send(pb::ReqGetUserShopInfo, nullptr, true);
    } else {
        refreshUI();
    }
}

void QMShopScene::onExit() {
    ObserverCenter* center = ObserverCenter::getInstance();
    center->removeServerObserver(this, pb::OnReqGetUserShopInfo);
    center->removeServerObserver(this, pb::OnReqRefreshShop);
    center->removeServerObserver(this, pb::OnReqShopBuy);
    Scene::onExit();
}

// Only compares the stored time of the last refresh with the configured times of day; it changes
// nothing, so it can be asked repeatedly.
bool QMShopScene::checkRefresh() const {
    const int last = PlayerNetData::getInstance()->getTimeRecord(lookOf(type_).lastRefresh);
    const auto& points = QMDataManager::getInstance()->m_GameConfig->getShopTimePoints(type_);
    return VornTools::timeOverTimePoint(last, PlayerNetDataHelper::nowTime(), points);
}

// The hour bounds match whole hours: 8 still gives today 9, 9 to 20 give today 21, and 21 to 23
// give tomorrow 9. These hours are fixed in the text, while checkRefresh takes its points from the
// game config, so the two have to be changed together.
std::string QMShopScene::refreshTimeText(int hour) {
    if (hour <= 8) return "今日9点";
    if (hour > 20) return "明日9点";
    return "今日21点";
}

int QMShopScene::itemCount() const {
    const pb::PBShopInfo* info = PlayerNetData::getInstance()->getShopInfo(type_);
    return info ? info->items_size() : 0;
}

// Rounds up: 8 items make (8 - 1) / 8 + 1 = 1 page and 9 make 2. An empty or absent offer still
// counts as one page, which keeps the next button's test false.
int QMShopScene::getPageCount() const { return itemCount() <= 0 ? 1 : (itemCount() - 1) / kPerPage + 1; }

void QMShopScene::refreshUI() {
    refreshTime_->setString(refreshTimeText(localHour(PlayerNetDataHelper::nowTime())));
    page_ = 1;
    const int count = itemCount();
    for (int i = 0; i < kPerPage; ++i) {
        const bool shown = i < count;
        items_[i]->setEmpty(!shown);
        if (shown) items_[i]->setInfo(type_, i);
    }

    pageFlagHolder_->removeAllChildrenWithCleanup(true);
    // The marker was a child of the holder just emptied, so the pointer is cleared before the
    // early return below can leave it dangling.
    pageFlag_ = nullptr;
    // c is the index of the last page, not the number of pages: 17 items give c = 2, and the dots
    // then stand at x = -65, 0 and 65, centred on the holder.
    const int c = count <= 0 ? 0 : (count - 1) / kPerPage;
    const bool paged = c >= 1;
    prePage_->setVisible(paged);
    nextPage_->setVisible(paged);
    if (!paged) return;
    for (int k = 0; k <= c; ++k) {
        engine::Sprite* dot = engine::Sprite::create("pic/ui/page_bg.png");
        dot->setPositionX(pageFlagX(k, c));
        pageFlagHolder_->addChild(dot);
    }
    pageFlag_ = engine::Sprite::create("pic/ui/page_flag.png");
    pageFlag_->setPositionX(pageFlagX(0, c));
    pageFlagHolder_->addChild(pageFlag_);
}

// Expects a page from 1 to getPageCount(); the two button handlers check their side of that range
// before calling.
void QMShopScene::turnToPage(int page) {
    page_ = page;
    const int count = itemCount();
    for (int k = 0; k < kPerPage; ++k) {
        // With 10 items, page 2 starts at item 8: cards 0 and 1 turn to items 8 and 9, and the
        // other six turn to empty.
        const int item = (page - 1) * kPerPage + k;
        if (item < count) {
            items_[k]->switchInfo(type_, item);
        } else {
            items_[k]->switchToEmpty();
        }
    }
    const int c = (count - 1) / kPerPage;
    if (pageFlag_) {
        // The old marker shrinks and removes itself while the new one grows, so for 0.25 s both
        // are in the holder. pageFlag_ is pointed at the new one at once, so a quick second turn
        // shrinks the right sprite.
        pageFlag_->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.25f, 0.0f), engine::RemoveSelf::create()));
    }
    pageFlag_ = engine::Sprite::create("pic/ui/page_flag.png");
    pageFlag_->setPositionX(pageFlagX(page - 1, c));
    pageFlag_->setScale(0.0f);
    pageFlag_->runAction(engine::ScaleTo::create(0.25f, 1.0f));
    pageFlagHolder_->addChild(pageFlag_);
}

void QMShopScene::onBtnNextPageClick(engine::Ref*) {
    if (page_ < getPageCount()) turnToPage(page_ + 1);
}

void QMShopScene::onBtnPrePageClick(engine::Ref*) {
    if (page_ > 1) turnToPage(page_ - 1);
}

void QMShopScene::onBtnReturnClick(engine::Ref*) { engine::Director::getInstance()->popScene(); }

void QMShopScene::onReqGetUserShopInfo(const QMHttpResponse& response) {
    if (response.rstCode == 0) refreshUI();
}

void QMShopScene::onReqRefreshShop(const QMHttpResponse& response) {
    if (response.rstCode == 0) refreshUI();
}

void QMShopScene::onReqShopBuy(const QMHttpResponse& response) {
    QMSharedInterface* ui = QMSharedInterface::getInstance();
    switch (response.rstCode) {
        // Only success goes on to the card update; the other codes end here, with a toast where a
        // message is known.
        case 0: break;
        case 101: ui->addToast("货币不足。"); return;
        case 102: ui->addToast("商品已售罄。"); return;
        case 103: ui->addToast("未知错误。"); return;
        default: return;
    }
    // The item is read from the request that this reply answers, not from the page now showing.
    const auto* asked = response.requestBody<pb::ReqShopBuyData>();
    // idx counts from 1 on the wire and cards count from 0, so a purchase of idx 9 belongs to the
    // card whose index is 8.
    if (!asked || asked->idx() < 1) return;
    // The page may have turned since the request went: the sold look goes to
    // the card that shows the bought item, if one does; a card turning to it
    // reads the sold record when it gets there.
    for (QMShopItemNode* card : items_) {
        if (card->isVisible() && card->getIndex() == asked->idx() - 1) card->setEnable(false);
    }
    ui->addToast("兑换成功！");
}

void QMShopScene::onBtnRefreshClick(engine::Ref*) {
    const ShopLook look = lookOf(type_);
    const pb::PBDailyLimit* counter = PlayerNetData::getInstance()->getDailyLimit(look.refreshCounter);
    // Without a counter from the server no refreshes are left, so the notice appears instead of
    // the price dialog.
    const int left = counter ? counter->max() - counter->times() : 0;
    if (left <= 0) {
        QMCommonDialog* notice = QMCommonDialog::create(2);
        if (!notice) return;
        notice->setContent("今日手动刷新次数已用完。");
        addChild(notice, 100);
        return;
    }
    const int cost = QMDataManager::getInstance()->m_GameConfig->getInt32(look.refreshCostKey);
    QMCommonDialog* dialog = QMCommonDialog::create(1);
    if (!dialog) return;
    engine::Node* content = engine::Node::create();
    content->setContentSize(engine::Size(270, 130));
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    content->addChild(dialogLabel("是否立刻刷新商店？", engine::Vec2(135, 105), false));
    content->addChild(dialogLabel("消耗:      X", engine::Vec2(45, 25), true));
    if (engine::Sprite* gem = engine::Sprite::createWithSpriteFrameName("c_gem.png")) {
        gem->setScale(0.6f);
        gem->setPosition(130, 25);
        content->addChild(gem);
    }
    engine::Label* costLabel = dialogLabel(std::to_string(cost), engine::Vec2(175, 25), true);
    costLabel->setName("lbl_cost");
    // Too few diamonds only colours the price red; the dialog still opens, and the refusal comes
    // when OK is pressed.
    if (diamonds() < cost) costLabel->setTextColor(engine::Color4B(255, 0, 0, 255));
    content->addChild(costLabel);
    dialog->setContent(content);
    // The callback takes copies of the type and the price and does not hold the scene, so it
    // charges against the same price that was displayed.
    const ShopType type = type_;
    dialog->setOkCallBack([type, cost] {
        // The balance is read again at the press because it can change while the dialog is open.
        // On success nothing is deducted here; the cards are redrawn when onReqRefreshShop gets
        // the reply.
        if (diamonds() < cost) {
            QMSharedInterface::getInstance()->addToast("钻石不足。");
            return;
        }
        auto body = std::make_unique<pb::ReqRefreshShopData>();
        body->set_shoptype(type);
        HttpTool::getInstance()->send(pb::ReqRefreshShop, std::move(body), true);
    });
    addChild(dialog, 100);
}
