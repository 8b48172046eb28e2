#pragma once
// One story stage: its number, name, description, stars, possible drops,
// daily runs, power cost and, once passed, the sweep panel with the player's
// tickets. "Start" checks power and the daily runs and opens the battle (the
// battle sends the start request); "Sweep" asks the server (request 26), which
// alone decides tickets, power and runs, and shows the outcome.
//
// Layout "ui/StageInfoDialog.csb": "Node_TopBanner", "lbl_stage_index",
// "lbl_stage_name", "lbl_stage_desc", "txt_tips", "btn_return", "btn_start",
// "img_white_panel" ("sp_star1".."sp_star3"), "Node_TimeLimit" ("btn_buyTimes",
// "lbl_times", "lbl_maxTimes"), "Node_Sweep" ("btn_sweep", "lbl_ticket"),
// "Node_Power" ("lbl_power_cost"), "Node_Award" ("Node_Awards"). Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "Classes/Proto/GameEnums.h"

#include <array>

namespace engine {
class Sprite;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine
class QMHttpResponse;
class QMSweepResultDialog;
struct Stage_Info;

class QMStageInfoDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/StageInfoDialog.csb";

    static QMStageInfoDialog* create();
    bool init() override;

    // Fills the dialog; the caller opens it only on true. A stage the tables
    // do not know is logged, empties the dialog and gives false.
    bool setInfo(StoryType storyType, int chapterId, int stageId);
    // The stage while the dialog is open, else 0.
    int getStageIdx() const;

    void onBtnReturnClick(engine::Ref* sender);
    void onBtnBuyTimesClick(engine::Ref* sender);
    void onBtnSweepClick(engine::Ref* sender);
    void onBtnStartClick(engine::Ref* sender);
    void onRefreshUI(int eventId, void* payload);
    void onGetSweepStory(const QMHttpResponse& response);

    engine::Node* getTimeLimit() const { return m_timeLimit; }
    engine::Node* getSweepPanel() const { return m_sweep; }
    engine::Node* getPowerPanel() const { return m_power; }
    engine::Node* getAwardPanel() const { return m_award; }
    engine::Node* getAwards() const { return m_awards; }
    engine::ui::Text* getText(const char* name) const;
    engine::Sprite* getStar(int index) const { return m_stars[static_cast<size_t>(index)]; }
    QMSweepResultDialog* getSweepResultDialog() const { return m_sweepResult; }

protected:
    void onStaticEnter() override;
    void onStaticExit() override;

private:
    const Stage_Info* stage() const;
    void clearInfo();
    void refreshDrops(const Stage_Info& info, bool passed);

    StoryType m_storyType = STORY_NORMAL;
    int m_chapterId = 0;
    int m_stageId = 0;
    engine::Node* m_root = nullptr;
    engine::Node* m_topBanner = nullptr;
    engine::Node* m_awards = nullptr;
    engine::Node* m_timeLimit = nullptr;
    engine::Node* m_sweep = nullptr;
    engine::Node* m_power = nullptr;
    engine::Node* m_award = nullptr;
    engine::ui::Button* m_return = nullptr;
    engine::ui::Button* m_buyTimes = nullptr;
    engine::ui::Button* m_sweepBtn = nullptr;
    engine::ui::Button* m_start = nullptr;
    engine::ui::Text* m_stageIndex = nullptr;
    engine::ui::Text* m_stageName = nullptr;
    engine::ui::Text* m_stageDesc = nullptr;
    engine::ui::Text* m_times = nullptr;
    engine::ui::Text* m_maxTimes = nullptr;
    engine::ui::Text* m_ticket = nullptr;
    engine::ui::Text* m_powerCost = nullptr;
    engine::ui::Text* m_tips = nullptr;
    std::array<engine::Sprite*, 3> m_stars{};
    QMSweepResultDialog* m_sweepResult = nullptr;
};
