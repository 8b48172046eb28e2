#pragma once
// The goods shop, where in-game currency buys what the server has on offer:
// shop 1 (from the main menu; gold and diamonds) or shop 2 (the arena shop;
// honour coins). Not a scene of the navigator: the opener creates it, sets
// its type and pushes it on the director; the return button pops it.
//
//   auto* shop = QMShopScene::createScene();
//   shop->setShopType(SHOP_PVP);
//   engine::Director::getInstance()->pushScene(shop);
//
// The offer is asked for again (request 19) only when a refresh time of day
// has passed since the shop's last refresh; otherwise the stored offer shows.
// Eight cards a page; paging turns them over without asking the server. A
// hand refresh costs diamonds, a limited number of times a day (request 47).
//
// Layout "ui/ShopMenu.csb": "lbl_refresh_time", "NodeLabel1", "NodeLabel2",
// "btn_return", "btn_refresh", "btn_prepage", "btn_nextpage", "NodeItems",
// "NodeNpc", "NodePageFlag". Main thread only.

#include "Classes/Proto/GameEnums.h"
#include "engine/scene/Scene.h"

#include <array>
#include <string>

namespace engine {
class Ref;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

class QMHttpResponse;
class QMShopItemNode;
class QMTopLabelNode;

class QMShopScene : public engine::Scene {
public:
    static constexpr const char* kLayoutFile = "ui/ShopMenu.csb";
    static constexpr int kPerPage = 8;

    static QMShopScene* createScene();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setShopType(ShopType type);
    void refreshUI();
    bool checkRefresh() const;

    void onBtnReturnClick(engine::Ref* sender);
    void onBtnRefreshClick(engine::Ref* sender);
    void onBtnPrePageClick(engine::Ref* sender);
    void onBtnNextPageClick(engine::Ref* sender);
    void onReqGetUserShopInfo(const QMHttpResponse& response);
    void onReqRefreshShop(const QMHttpResponse& response);
    void onReqShopBuy(const QMHttpResponse& response);

    // "今日9点", "今日21点" or "明日9点": the next refresh after that local hour.
    static std::string refreshTimeText(int localHour);
    // The place of page flag k among pages 0..c (x in "NodePageFlag").
    static float pageFlagX(int k, int c) { return -32.5f * static_cast<float>(c) + 65.0f * static_cast<float>(k); }

    ShopType getShopType() const { return type_; }
    int getPage() const { return page_; }
    int getPageCount() const;
    QMShopItemNode* getItemNode(int i) const { return i >= 0 && i < kPerPage ? items_[i] : nullptr; }
    engine::ui::Text* getRefreshTimeText() const { return refreshTime_; }
    engine::ui::Button* getPrePageButton() const { return prePage_; }
    engine::ui::Button* getNextPageButton() const { return nextPage_; }
    engine::Node* getPageFlagHolder() const { return pageFlagHolder_; }
    engine::Sprite* getPageFlag() const { return pageFlag_; }
    QMTopLabelNode* getTopLabel(int i) const { return i == 0 ? label1_ : i == 1 ? label2_ : nullptr; }
    engine::SkeletonAnimation* getNpc() const { return npc_; }

private:
    int itemCount() const;
    void turnToPage(int page);

    ShopType type_ = SHOP_TRAVEL;
    engine::ui::Text* refreshTime_ = nullptr;
    QMTopLabelNode* label1_ = nullptr;
    QMTopLabelNode* label2_ = nullptr;
    engine::ui::Button* return_ = nullptr;
    engine::ui::Button* refresh_ = nullptr;
    engine::Node* itemHolder_ = nullptr;
    engine::Node* npcHolder_ = nullptr;
    engine::Node* pageFlagHolder_ = nullptr;
    engine::ui::Button* prePage_ = nullptr;
    engine::ui::Button* nextPage_ = nullptr;
    engine::Sprite* pageFlag_ = nullptr;
    std::array<QMShopItemNode*, kPerPage> items_{};
    int page_ = 1;
    engine::SkeletonAnimation* npc_ = nullptr;
};
