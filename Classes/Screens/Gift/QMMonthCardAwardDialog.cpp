/*
 * Shows the rewards of a month card and the days it still runs. init computes the day count once,
 * from the recorded end and the time now, so it does not change while the dialog stays up.
 * setRewards fills the icon grid after init and can be called again, as it clears the grid first.
 */
#include "Classes/Screens/Gift/QMMonthCardAwardDialog.h"

#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/State/QMServerTime.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

QMMonthCardAwardDialog* QMMonthCardAwardDialog::create() { return engine::makeAutoreleased<QMMonthCardAwardDialog>(); }

bool QMMonthCardAwardDialog::init() {
    if (!QMStaticLayer::init()) return false;
    enableCloseToRemove();
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;

    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* window = nodes.find("Panel_Window");
    awards_ = nodes.find("Node_Awards", window);
    auto* ok = nodes.find<engine::ui::Button>("btn_ok", window);
    days_ = nodes.find<engine::ui::Text>("txt_lastDay_num", window);
    if (!nodes.complete()) return false;
    ok->addClickEventListener([this](engine::Ref* sender) { onClickBtnOK(sender); });

    const int end = PlayerNetData::getInstance()->getTimeRecord(TIME_MONTH_CARD_END);
    days_->setString(std::to_string(daysLeft(end, PlayerNetDataHelper::nowTime())));
    return true;
}

int QMMonthCardAwardDialog::daysLeft(int64_t end, int64_t now) {
    const int left = QMServerTime::secondsBetween(now, end);
    // A day that has begun counts in full: 86399 seconds left give 1, 86400 give 2, and exactly 0
    // still gives 1. Past the end the result is 0.
    return left < 0 ? 0 : left / 86400 + 1;
}

float QMMonthCardAwardDialog::onOpen() {
    playAnimation(getLayoutTimeline(), kOpenKey);
    return 0.0f;
}

void QMMonthCardAwardDialog::setRewards(std::vector<Reward> rewards) {
    awards_->removeAllChildrenWithCleanup(true);
    rewards_ = std::move(rewards);
    for (size_t i = 0; i < rewards_.size(); ++i) {
        QMAwardIconNode* icon = QMAwardIconNode::create(rewards_[i]);
        if (!icon) continue;
        // Four icons to a row, rows going down: index 5 is column 1 of row 1, at (110, -120). An
        // icon that could not be made leaves a gap.
        icon->setPosition(static_cast<float>(i % 4) * 110.0f, -static_cast<float>(i / 4) * 120.0f);
        awards_->addChild(icon);
    }
}

void QMMonthCardAwardDialog::onClickBtnOK(engine::Ref*) { close(); }
