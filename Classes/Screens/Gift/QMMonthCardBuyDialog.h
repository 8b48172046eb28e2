#pragma once
// Sells the month card (pay code 100007). Created by its opener, shown once;
// closing it, or any confirmed purchase (EVENT_PAY_RESULT), removes it.
//
// Layout "ui/MonthCardBuyDialog.csb" with its "open" animation: under "bg"
// "btn_close" and "btn_buy". Main thread only.

#include "Classes/Screens/TopUp/QMPurchaseDialog.h"

namespace engine {
class Ref;
}

class QMMonthCardBuyDialog : public QMPurchaseDialog {
public:
    static constexpr const char* kLayoutFile = "ui/MonthCardBuyDialog.csb";
    static constexpr int kMonthCardPayCode = 100007;

    static QMMonthCardBuyDialog* create();
    bool init() override;

    void onClickBtnBuy(engine::Ref* sender);
    void onClickBtnClose(engine::Ref* sender);
};
