#pragma once
// The month card's daily reward and the days it has left (counting today).
// Created by its opener, shown once; "btn_ok" closes and removes it.
//
// Layout "ui/MonthCardDailyAwardDialog.csb" with its "open" animation: under
// "Panel_Window" "Node_Awards", "txt_lastDay_num", "btn_ok". Main thread only.

#include "Classes/Data/Reward.h"
#include "Classes/Foundation/UI/QMStaticLayer.h"

#include <cstdint>
#include <vector>

namespace engine {
class ActionTimeline;
class Ref;
namespace ui {
class Text;
}
} // namespace engine

class QMMonthCardAwardDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/MonthCardDailyAwardDialog.csb";

    static QMMonthCardAwardDialog* create();
    bool init() override;

    void setRewards(std::vector<Reward> rewards);
    void onClickBtnOK(engine::Ref* sender);

    // Days the card has left, today included, when it ends at `end` (server seconds).
    static int daysLeft(int64_t end, int64_t now);

    engine::Node* getAwardHolder() const { return awards_; }
    engine::ui::Text* getDaysText() const { return days_; }
    const std::vector<Reward>& getRewards() const { return rewards_; }

protected:
    float onOpen() override;

private:
    engine::Node* awards_ = nullptr;
    engine::ui::Text* days_ = nullptr;
    std::vector<Reward> rewards_;
};
