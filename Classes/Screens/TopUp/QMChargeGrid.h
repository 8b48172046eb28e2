#pragma once
// One purchasable item of the top-up screen and the quick top-up dialog: its
// icon, count and kind ("钻石", "金币", "体力"), and its real-money price. A
// tap (not a drag of the list) runs the click callback, which starts the
// purchase of the item's pay code.
//
// Layout "ui/ChargeGrid.csb": "lbl_num", "lbl_item_type", "lbl_price",
// "sp_icon", "sp_price_type". Main thread only.

#include "Classes/Foundation/Widgets/CSScrollButton.h"

#include <string>

namespace engine {
class Sprite;
namespace ui {
class Text;
}
} // namespace engine

class QMChargeGrid : public CSScrollButton {
public:
    static constexpr const char* kLayoutFile = "ui/ChargeGrid.csb";
    static constexpr float kWidth = 180.0f;
    static constexpr float kHeight = 260.0f;

    static QMChargeGrid* create();
    bool init() override;

    void setInfo(int payCodeId);
    int getPayCodeId() const { return payCodeId_; }

    // A price in hundredths as shown to the player: whole amounts without
    // decimals ("6"), others exactly ("5.99", "6.50").
    static std::string priceText(int hundredths);

    engine::ui::Text* getNumText() const { return num_; }
    engine::ui::Text* getTypeText() const { return type_; }
    engine::ui::Text* getPriceText() const { return price_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Sprite* getPriceIcon() const { return priceIcon_; }

private:
    engine::Node* root_ = nullptr;
    engine::ui::Text* num_ = nullptr;
    engine::ui::Text* type_ = nullptr;
    engine::ui::Text* price_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::Sprite* priceIcon_ = nullptr;
    int payCodeId_ = 0;
};
