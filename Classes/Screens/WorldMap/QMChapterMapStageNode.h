#pragma once
// One stage flag on a chapter map. Its look follows the stage's state: locked
// (disabled, locked flag), open or newly opened (the bobbing current-stage
// marker), passed (its stars). The flag's style is the stage row's type.
//
// Layout "ui/ChapterMapStageNode.csb": "Node_Flag", "sp_star_bg" ("sp_star_1"
// .. "sp_star_3"), "sp_qidian", "btn". Main thread only.

#include "Classes/Proto/GameEnums.h"
#include "engine/scene/Node.h"

#include <array>
#include <functional>

namespace engine {
class ActionTimeline;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

class QMChapterMapStageNode : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "ui/ChapterMapStageNode.csb";
    using Callback = std::function<void(engine::Ref*)>;

    // The flag animations of a stage type: locked, open, unlock.
    struct Flags {
        const char* locked;
        const char* open;
        const char* unlock;
    };
    static Flags flagsOf(int stageType);

    static QMChapterMapStageNode* create(StoryType storyType, int chapterId, int stageId, Callback callback);
    bool init(StoryType storyType, int chapterId, int stageId, Callback callback);

    void setState(int state);
    int getState() const { return m_state; }
    void setEnable(bool enable);
    void playUnlock();

    StoryType getStoryType() const { return m_storyType; }
    int getChapterId() const { return m_chapterId; }
    int getStageId() const { return m_stageId; }
    engine::ui::Button* getButton() const { return m_btn; }
    engine::Sprite* getStarPanel() const { return m_starBg; }
    engine::Sprite* getStar(int index) const { return m_stars[static_cast<size_t>(index)]; }
    engine::Sprite* getMarker() const { return m_marker; }
    engine::Sprite* getStart() const { return m_qidian; }
    // The flag animation last played, for tests and tools.
    const std::string& getFlagAnimation() const { return m_lastFlag; }

private:
    void playFlag(const char* name);

    StoryType m_storyType = STORY_NORMAL;
    int m_chapterId = 0;
    int m_stageId = 0;
    int m_stageType = 0;
    int m_state = STAGE_LOCKED;
    engine::ActionTimeline* m_timeline = nullptr;
    engine::Sprite* m_starBg = nullptr;
    std::array<engine::Sprite*, 3> m_stars{};
    engine::Sprite* m_marker = nullptr;
    engine::Sprite* m_qidian = nullptr;
    engine::ui::Button* m_btn = nullptr;
    engine::SkeletonAnimation* m_flag = nullptr;
    Callback m_callback;
    std::string m_lastFlag;
};
