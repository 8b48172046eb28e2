#pragma once
// The outcome of one sweep: experience and gold as figures, every other
// reward (diamonds among the currencies) as an icon, four to a row. The return
// button stays disabled until the "open" animation has ended; then the player
// level-up dialog opens when the sweep raised the level.
//
// Layout "ui/SweepResultDialog.csb" with its "open" animation: "Panel_Window"
// holding "Node_Awards", "lbl_exp", "lbl_coin", "btn_return". Main thread only.

#include "Classes/Data/Reward.h"
#include "Classes/Foundation/UI/QMStaticLayer.h"

#include <vector>

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui
class QMGameLevelUpDialog;

class QMSweepResultDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/SweepResultDialog.csb";
    static constexpr int kOpenSound = 151008;

    static QMSweepResultDialog* create();
    bool init() override;

    void setResult(int oldLevel, int newLevel, std::vector<Reward> rewards);
    void showLevelUp();
    void onBtnReturnClick(engine::Ref* sender);

    engine::Node* getAwards() const { return m_awards; }
    engine::ui::Text* getExp() const { return m_exp; }
    engine::ui::Text* getCoin() const { return m_coin; }
    engine::ui::Button* getReturn() const { return m_return; }
    QMGameLevelUpDialog* getLevelUpDialog() const { return m_levelUp; }

protected:
    float onOpen() override;

private:
    engine::ActionTimeline* m_timeline = nullptr;
    engine::Node* m_awards = nullptr;
    engine::ui::Text* m_exp = nullptr;
    engine::ui::Text* m_coin = nullptr;
    engine::ui::Button* m_return = nullptr;
    QMGameLevelUpDialog* m_levelUp = nullptr;
    int m_oldLevel = 0;
    int m_newLevel = 0;
};
