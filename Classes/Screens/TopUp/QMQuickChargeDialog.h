#pragma once
// The quick top-up: the first three items of shop 1, opened where diamonds
// fall short (the summon screen). A tap outside the frame, or a confirmed
// purchase (EVENT_PAY_RESULT), closes the dialog and removes it.
//
//   auto* quick = QMQuickChargeDialog::create();
//   scene->addChild(quick, 100);
//   quick->open();
//
// Layout "ui/QuickChargeDialog.csb" with its "open" animation: "img_frame",
// "NodeItems". Main thread only.

#include "Classes/Screens/TopUp/QMPurchaseDialog.h"

#include <vector>

namespace engine {
class ActionTimeline;
namespace ui {
class ImageView;
}
} // namespace engine

class QMChargeGrid;

class QMQuickChargeDialog : public QMPurchaseDialog {
public:
    static constexpr const char* kLayoutFile = "ui/QuickChargeDialog.csb";
    static constexpr int kMaxItems = 3;

    static QMQuickChargeDialog* create();
    bool init() override;

    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    const std::vector<QMChargeGrid*>& getGrids() const { return grids_; }
    engine::ui::ImageView* getFrame() const { return frame_; }

private:
    engine::Node* root_ = nullptr;
    engine::ui::ImageView* frame_ = nullptr;
    engine::Node* items_ = nullptr;
    std::vector<QMChargeGrid*> grids_; // children of items_
};
