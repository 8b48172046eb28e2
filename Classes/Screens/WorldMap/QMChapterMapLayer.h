#pragma once
// One chapter of one difficulty, full-window over the world map: background,
// a flag per stage placed from the chapter's tile map, the chapter chest,
// chapter and difficulty switches, and the stage info and chest dialogs as
// children. Chapter ids carry their difficulty (110000 + n normal, 120000 + n
// hard); the number shown and used in picture names is the id modulo 1000.
//
// Layout "ui/ChapterMapLayer.csb" with its "common" animation: "sp_kuang_title"
// ("sp_title"), "cm_bg", "btn_return", "btn_map", "btn_home", "btn_normal" and
// "btn_hard" (each with "txt"), "btn_pre", "btn_next", "Node_Award"
// ("sp_chapter_award", "btn_chapter_award"), "Node_Map". Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "Classes/Proto/GameEnums.h"

#include <vector>

namespace engine {
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class TextBMFont;
} // namespace ui
} // namespace engine
class QMChapterAwardDialog;
class QMChapterMapStageNode;
class QMHttpResponse;
class QMStageInfoDialog;

class QMChapterMapLayer : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/ChapterMapLayer.csb";
    static constexpr const char* kAtlas = "pic/chapterMap/chapter_map.plist";
    static constexpr const char* kMapName = "map";
    static constexpr float kSwitchTime = 0.8f;

    static QMChapterMapLayer* create();
    bool init() override;

    void setInfo(StoryType storyType, int chapterId);
    void setInfo(StoryType storyType, int chapterId, int stageId);
    // The chapter while the layer is open, else 0.
    int getChapterId() const;
    // The stage of the stage dialog while that dialog is open, else 0.
    int getStageIdx() const;
    StoryType getStoryType() const { return m_storyType; }

    void refreshTitle();
    void refreshMap();
    engine::Node* createMap(int chapterId);
    void refreshSwithBtn();
    void refreshDifficultBtn();
    void refreshAwardBtn();
    void showFireAni(float time);
    void hideFireAni(float time);

    void onBtnReturnClick(engine::Ref* sender);
    void onBtnMapClick(engine::Ref* sender);
    void onBtnHomeClick(engine::Ref* sender);
    void onBtnNormalClick(engine::Ref* sender);
    void onBtnHardClick(engine::Ref* sender);
    void onBtnPreClick(engine::Ref* sender);
    void onBtnNextClick(engine::Ref* sender);
    void onBtnChapterAward(engine::Ref* sender);
    void onClickStageNode(engine::Ref* sender);
    void onReqCheckChapterBox(const QMHttpResponse& response);
    void onRefreshUI(int eventId, void* payload);

    engine::Node* getMapHolder() const { return m_nodeMap; }
    const std::vector<QMChapterMapStageNode*>& getStageNodes() const { return m_stageNodes; }
    engine::ui::Button* getButton(const char* name) const;
    engine::ui::TextBMFont* getNormalTxt() const { return m_normalTxt; }
    engine::ui::TextBMFont* getHardTxt() const { return m_hardTxt; }
    engine::Sprite* getTitle() const { return m_title; }
    engine::Sprite* getChest() const { return m_chest; }
    engine::SkeletonAnimation* getChestAni() const { return m_chestAni; }
    engine::SkeletonAnimation* getFireAni() const { return m_fireAni; }
    QMStageInfoDialog* getStageInfoDialog() const { return m_stageDialog; }
    QMChapterAwardDialog* getAwardDialog() const { return m_awardDialog; }

protected:
    void onStaticEnter() override;
    void onStaticExit() override;
    float onOpen() override;
    float onClose() override;

private:
    void switchDifficulty(StoryType storyType, int chapterId);

    StoryType m_storyType = static_cast<StoryType>(0);
    int m_chapterId = 0;
    engine::ActionTimeline* m_timeline = nullptr;
    engine::Sprite* m_title = nullptr;
    engine::Sprite* m_bg = nullptr;
    engine::ui::Button* m_return = nullptr;
    engine::ui::Button* m_map = nullptr;
    engine::ui::Button* m_home = nullptr;
    engine::ui::Button* m_normal = nullptr;
    engine::ui::Button* m_hard = nullptr;
    engine::ui::Button* m_pre = nullptr;
    engine::ui::Button* m_next = nullptr;
    engine::ui::TextBMFont* m_normalTxt = nullptr;
    engine::ui::TextBMFont* m_hardTxt = nullptr;
    engine::Node* m_nodeAward = nullptr;
    engine::Sprite* m_chest = nullptr;
    engine::ui::Button* m_chestBtn = nullptr;
    engine::SkeletonAnimation* m_chestAni = nullptr;
    bool m_conditions[2] = {false, false};
    engine::Node* m_nodeMap = nullptr;
    QMStageInfoDialog* m_stageDialog = nullptr;
    std::vector<QMChapterMapStageNode*> m_stageNodes;
    QMChapterAwardDialog* m_awardDialog = nullptr;
    engine::Node* m_currentMap = nullptr;
    engine::SkeletonAnimation* m_fireAni = nullptr;
};
