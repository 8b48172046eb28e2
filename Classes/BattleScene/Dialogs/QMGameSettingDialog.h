#pragma once
// The settings dialog of the main menu (mode 1: music and sound switches, OK
// and switch account) and the pause dialog of a PvE battle (mode 2: the same
// switches, resume and exit). Layout "ui/GameSettingDialog.csb" with the
// timelines "open" and "close".
//
//   auto* dialog = QMGameSettingDialog::create();
//   dialog->setMode(SettingDialogMode::Battle);
//   hud->addChild(dialog);
//   dialog->open();       // on EVENT_OPEN_SETTING_DIALOG; the scene pauses itself
//
// Resume raises EVENT_CLOSE_SETTING_DIALOG (the scene resumes); exit leaves
// the battle through the navigator without a result. Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"

namespace engine {
class ActionTimeline;
class Sprite;
namespace ui {
class Button;
class TextBase;
} // namespace ui
} // namespace engine

enum SettingDialogMode : int {
    SETTING_MODE_MAIN_MENU = 1,
    SETTING_MODE_BATTLE = 2,
};

class QMGameSettingDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/GameSettingDialog.csb";
    static constexpr float kKnobOnX = 70.0f;
    static constexpr float kKnobOffX = 22.0f;

    static QMGameSettingDialog* create();
    bool init() override;

    void setMode(int mode);
    int getMode() const { return m_mode; }

    void onMusicClick();
    void onSoundClick();
    void onResumeClick();
    void onSwitchClick();
    void onExitClick();

    engine::ui::Button* getMusicButton() const { return m_musicBtn; }
    engine::ui::Button* getSoundButton() const { return m_soundBtn; }
    engine::Sprite* getMusicKnob() const { return m_musicKnob; }
    engine::Sprite* getSoundKnob() const { return m_soundKnob; }
    engine::ui::Button* getExitButton() const { return m_exitBtn; }
    engine::ui::TextBase* getExitText() const { return m_exitText; }
    engine::ui::Button* getResumeButton() const { return m_resumeBtn; }
    engine::ui::Button* getSwitchButton() const { return m_switchBtn; }

protected:
    float onOpen() override;
    float onClose() override;

private:
    engine::ActionTimeline* m_timeline = nullptr; // runs on m_root
    engine::Node* m_root = nullptr;
    engine::ui::Button* m_musicBtn = nullptr;
    engine::ui::Button* m_soundBtn = nullptr;
    engine::Sprite* m_musicKnob = nullptr;
    engine::Sprite* m_soundKnob = nullptr;
    engine::ui::Button* m_exitBtn = nullptr;
    engine::ui::TextBase* m_exitText = nullptr;
    engine::ui::Button* m_resumeBtn = nullptr;
    engine::ui::Button* m_switchBtn = nullptr;
    int m_mode = SETTING_MODE_MAIN_MENU;
};
