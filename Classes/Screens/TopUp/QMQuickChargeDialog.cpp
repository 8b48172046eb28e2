/*
 * Offers the first few shop items in a small dialog on top of the purchase base, which handles
 * opening, the payment event and removal. init loads the layout and fills it with tiles that start
 * a payment when tapped; a touch that ends on the layer closes the dialog.
 */
#include "Classes/Screens/TopUp/QMQuickChargeDialog.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Sdk/SdkManager.h"
#include "Classes/Screens/TopUp/QMChargeGrid.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/ImageView.h"

QMQuickChargeDialog* QMQuickChargeDialog::create() { return engine::makeAutoreleased<QMQuickChargeDialog>(); }

bool QMQuickChargeDialog::init() {
    if (!QMPurchaseDialog::init()) return false;
    root_ = addLayout(kLayoutFile);
    if (!root_) return false;

    LayoutNodes nodes(root_, kLayoutFile);
    frame_ = nodes.find<engine::ui::ImageView>("img_frame");
    items_ = nodes.find("NodeItems");
    if (!nodes.complete()) return false;
    // Touches on the frame stay with it; only those outside reach the layer and close it.
    frame_->setTouchEnabled(true);

    const auto rows = QMDataManager::getInstance()->m_PayCodeInfo->getInfoByShopId(1);
    // Stops at the end of the list or at kMaxItems, whichever comes first, so a shop with two
    // items shows two tiles.
    for (size_t i = 0; i < rows.size() && i < kMaxItems; ++i) {
        QMChargeGrid* grid = QMChargeGrid::create();
        if (!grid) continue;
        grid->setInfo(rows[i]->id);
        // Tiles start at x = 0, 180 and 360; scaled to 0.8 they are 144 wide, which leaves 36
        // between them.
        grid->setPosition(static_cast<float>(i) * 180.0f, 0.0f);
        grid->setScale(0.8f);
        const int payCodeId = rows[i]->id;
        grid->setClickCallback([payCodeId](engine::Ref*) { SdkManager::getInstance()->pay(payCodeId); });
        items_->addChild(grid);
        grids_.push_back(grid);
    }
    return true;
}

void QMQuickChargeDialog::onTouchEnded(engine::Touch*, engine::Event*) { close(); }
