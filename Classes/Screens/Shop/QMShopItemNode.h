#pragma once
// One offer of the goods shop: the item's award icon, its price with the
// currency's picture, the buy button, and the sold-out look. Paging turns the
// card over (0.4 s, corrected for its place on screen) to the next item or to
// nothing.
//
// Layout "ui/ShopNode.csb": "lbl_price", "btn_buy", "sp_p_coin",
// "lbl_soldout", "sp_p_soldout", "NodeIcon" with the card back "sp_back".
// Main thread only.

#include "Classes/Proto/GameEnums.h"
#include "engine/scene/Node.h"

namespace engine {
class Ref;
class Sprite;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

class QMAwardIconNode;

class QMShopItemNode : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "ui/ShopNode.csb";
    static constexpr float kTurnTime = 0.4f;

    static QMShopItemNode* create();
    bool init() override;

    void setInfo(ShopType type, int index);
    void setEmpty(bool empty) { setVisible(!empty); }
    void setEnable(bool enabled);
    void switchInfo(ShopType type, int index);
    void switchToEmpty();
    void onBtnBuyClick(engine::Ref* sender);

    // The two halves of the card turn for a card whose world x is `x`: to the edge, then back.
    static float turnOutTime(float x);
    static float turnBackTime(float x);

    bool isEnable() const { return enabled_; }
    // True from the start of a page turn until the card faces the player again.
    bool isTurning() const { return turning_; }
    int getIndex() const { return index_; }
    QMAwardIconNode* getIcon() const { return icon_; }
    engine::Node* getIconHolder() const { return iconHolder_; }
    engine::ui::Text* getPriceText() const { return price_; }
    engine::Sprite* getPriceIcon() const { return priceIcon_; }
    engine::ui::Button* getBuyButton() const { return buy_; }
    engine::ui::Text* getSoldOutText() const { return soldOut_; }

private:
    void turn(std::function<void()> atEdge, bool fadeBackIn);

    bool enabled_ = true;
    bool turning_ = false;
    ShopType type_ = SHOP_TRAVEL;
    int index_ = 0;
    engine::ui::Text* price_ = nullptr;
    engine::ui::Button* buy_ = nullptr;
    engine::Sprite* priceIcon_ = nullptr;
    engine::ui::Text* soldOut_ = nullptr;
    engine::Sprite* soldOutMark_ = nullptr;
    engine::Node* iconHolder_ = nullptr;
    engine::Sprite* back_ = nullptr;
    QMAwardIconNode* icon_ = nullptr;
};
