#pragma once
// The chest of one chapter: its conditions (ticked when the chapter map's last
// check found them met), its rewards from the chapter table, and the claim
// (request 28). The claim button depends only on whether the chest was taken:
// the server refuses a chest whose conditions are not met. A touch outside the
// frame closes the dialog.
//
// Layout "ui/ChapterAwardDialog.csb": "Node_Win" holding "img_kuang",
// "txt_tiaojian1", "txt_tiaojian2", "sp_check1", "sp_check2", "btn_green",
// "Node_Awards". Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "Classes/Proto/GameEnums.h"

#include <vector>

namespace engine {
class Sprite;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine
class QMHttpResponse;
struct Chapter_Info;

class QMChapterAwardDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/ChapterAwardDialog.csb";

    static QMChapterAwardDialog* create();
    bool init() override;

    // conditions points at the two "met" flags of the last chest check.
    void setInfo(StoryType storyType, int chapterId, bool* conditions);
    void refreshUI();
    void refreshAwards();
    void onBtnClick(engine::Ref* sender);
    void onGetChapterBox(const QMHttpResponse& response);

    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    engine::ui::Text* getCondition(int index) const { return index == 0 ? m_condition1 : m_condition2; }
    engine::Sprite* getCheck(int index) const { return index == 0 ? m_check1 : m_check2; }
    engine::ui::Button* getClaim() const { return m_claim; }
    const std::vector<engine::Node*>& getIcons() const { return m_icons; }

protected:
    void onStaticEnter() override;
    void onStaticExit() override;

private:
    const Chapter_Info* chapter() const;

    StoryType m_storyType = STORY_NORMAL;
    int m_chapterId = 0;
    bool m_condition1Met = false;
    bool m_condition2Met = false;
    engine::Node* m_awards = nullptr;
    engine::ui::Text* m_condition1 = nullptr;
    engine::ui::Text* m_condition2 = nullptr;
    engine::Sprite* m_check1 = nullptr;
    engine::Sprite* m_check2 = nullptr;
    engine::ui::Button* m_claim = nullptr;
    std::vector<engine::Node*> m_icons;
};
