#pragma once
// The story-mode screen (navigator name "WorldMapScene"): one area per normal
// chapter, covered until the chapter is unlocked. An unlocked area opens the
// chapter map over it. The scene saves [story type, chapter, stage] so that a
// return from a battle or a jump from a quest lands on the same chapter and
// stage dialog.
//
// Layout "ui/WorldMapScene.csb": "btn_return" and, per chapter row, a node
// "chapter_" + the row's name holding "sp_black", "btn" and "sp_name"
// ("txt_name"). Main thread only.

#include "Classes/Foundation/Navigation/QMSceneStack.h"
#include "engine/scene/Scene.h"

#include <vector>

namespace engine {
class Sprite;
namespace ui {
class Button;
}
} // namespace engine
class QMChapterMapLayer;

class QMWorldMapScene : public engine::Scene, public QMSceneStack {
public:
    static constexpr const char* kLayoutFile = "ui/WorldMapScene.csb";
    static constexpr const char* kSceneName = "WorldMapScene";

    static engine::Scene* createScene();
    static QMWorldMapScene* create();
    bool init() override;

    void setSceneState(const std::vector<int>& state) override;
    SceneState getSceneState() override;

    void onAreaClick(engine::Ref* sender);
    void onBtnReturnClick(engine::Ref* sender);

    QMChapterMapLayer* getChapterMap() const { return m_chapterMap; }
    const std::vector<engine::Sprite*>& getCovers() const { return m_covers; }
    const std::vector<engine::ui::Button*>& getAreaButtons() const { return m_buttons; }

private:
    std::vector<engine::Sprite*> m_covers;
    std::vector<engine::ui::Button*> m_buttons;
    engine::ui::Button* m_return = nullptr;
    QMChapterMapLayer* m_chapterMap = nullptr;
};
