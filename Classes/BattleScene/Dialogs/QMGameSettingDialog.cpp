/*
 * Turns clicks on one shared layout into stored sound settings, events and ways out of the dialog.
 * The mode picks which buttons show and what the exit button does: it closes the dialog in the
 * main menu and leaves the fight in a battle. Music and sound clicks write the user setting first,
 * then move the knob and notify the observers from the stored value. Opening and closing play the
 * layout's own timeline.
 */
#include "Classes/BattleScene/Dialogs/QMGameSettingDialog.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/BattleScene/Dialogs/QMBattleExit.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Logic/QMGameLogic.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

namespace {

// Moves the knob along x alone, to 70 for on and 22 for off; its height stays as the layout set
// it.
void placeKnob(engine::Sprite* knob, bool on) {
    knob->setPositionX(on ? QMGameSettingDialog::kKnobOnX : QMGameSettingDialog::kKnobOffX);
}

} // namespace

QMGameSettingDialog* QMGameSettingDialog::create() { return engine::makeAutoreleased<QMGameSettingDialog>(); }

bool QMGameSettingDialog::init() {
    if (!QMStaticLayer::init()) return false;
    m_root = addLayout(kLayoutFile);
    m_timeline = getLayoutTimeline();
    // Opening and closing both need the timeline, so a layout without one is treated like a
    // missing root.
    LayoutNodes nodes(m_timeline ? m_root : nullptr, kLayoutFile);
    auto* win = nodes.find("Node_Win");
    m_musicBtn = nodes.find<engine::ui::Button>("btn_yinyue", win);
    m_soundBtn = nodes.find<engine::ui::Button>("btn_yinxiao", win);
    m_musicKnob = m_musicBtn ? nodes.find<engine::Sprite>("sp_block", m_musicBtn) : nullptr;
    m_soundKnob = m_soundBtn ? nodes.find<engine::Sprite>("sp_block", m_soundBtn) : nullptr;
    m_exitBtn = nodes.find<engine::ui::Button>("btn_exit");
    m_exitText = m_exitBtn ? nodes.find<engine::ui::TextBase>("txt", m_exitBtn) : nullptr;
    m_resumeBtn = nodes.find<engine::ui::Button>("btn_resume");
    m_switchBtn = nodes.find<engine::ui::Button>("btn_switch");
    // The knobs and the exit text are looked up only when their button was found, so they are
    // tested here by themselves as well.
    if (!nodes.complete() || !m_musicKnob || !m_soundKnob || !m_exitText) return false;

    m_musicBtn->addClickEventListener([this](engine::Ref*) { onMusicClick(); });
    m_soundBtn->addClickEventListener([this](engine::Ref*) { onSoundClick(); });
    m_resumeBtn->addClickEventListener([this](engine::Ref*) { onResumeClick(); });
    m_switchBtn->addClickEventListener([this](engine::Ref*) { onSwitchClick(); });
    m_exitBtn->addClickEventListener([this](engine::Ref*) { onExitClick(); });

    const QMUserSetting* setting = QMUserSetting::getInstance();
    placeKnob(m_musicKnob, setting->musicOn);
    placeKnob(m_soundKnob, setting->soundOn);
    // Brings the buttons and the exit text in line with the default mode; a battle calls setMode
    // again after create.
    setMode(SETTING_MODE_MAIN_MENU);
    return true;
}

// Needs a successful init, because it writes to the bound buttons. An unknown mode is stored but
// leaves the widgets as they were, and the exit button then does nothing.
void QMGameSettingDialog::setMode(int mode) {
    m_mode = mode;
    if (mode != SETTING_MODE_MAIN_MENU && mode != SETTING_MODE_BATTLE) return;
    const bool battle = mode == SETTING_MODE_BATTLE;
    m_resumeBtn->setVisible(battle);
    m_switchBtn->setVisible(!battle);
    m_exitText->setString(battle ? "退出" : "确定");
}

float QMGameSettingDialog::onOpen() { return playAnimation(m_timeline, "open"); }

float QMGameSettingDialog::onClose() { return playAnimation(m_timeline, "close"); }

void QMGameSettingDialog::onMusicClick() {
    QMUserSetting* setting = QMUserSetting::getInstance();
    setting->setMusicOn(!setting->musicOn);
    // Reads the setting back after the change, so the knob and the event below follow what is
    // stored.
    placeKnob(m_musicKnob, setting->musicOn);
    ObserverCenter::getInstance()->notify(setting->musicOn ? EVENT_ENABLE_MUSIC : EVENT_DISABLE_MUSIC);
}

void QMGameSettingDialog::onSoundClick() {
    QMUserSetting* setting = QMUserSetting::getInstance();
    setting->setSoundOn(!setting->soundOn);
    placeKnob(m_soundKnob, setting->soundOn);
    ObserverCenter::getInstance()->notify(setting->soundOn ? EVENT_ENABLE_SOUND : EVENT_DISABLE_SOUND);
}

void QMGameSettingDialog::onResumeClick() {
    close();
    ObserverCenter::getInstance()->notify(EVENT_CLOSE_SETTING_DIALOG);
}

void QMGameSettingDialog::onSwitchClick() {
    close();
    QMGameLogic::getInstance()->restartGame();
}

void QMGameSettingDialog::onExitClick() {
    if (m_mode == SETTING_MODE_MAIN_MENU) {
        close();
    } else if (m_mode == SETTING_MODE_BATTLE) {
        // The dialog is not closed here; the exit is built from the current game state and go()
        // carries it out.
        QMBattleExit::leaveBattle(*QMGameState::getInstance()).go();
    }
}
