#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/BattleScene/Dialogs/QMGameSettingDialog.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

#include <gtest/gtest.h>

namespace {

// All events the dialog may raise here are watched from the start, so a test can compare the
// complete list in order.
class QMGameSettingDialogTest : public battletest::BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        dialog = QMGameSettingDialog::create();
        ASSERT_NE(dialog, nullptr);
        scene->addChild(dialog);
        for (int id : {EVENT_ENABLE_MUSIC, EVENT_DISABLE_MUSIC, EVENT_ENABLE_SOUND, EVENT_DISABLE_SOUND,
                       EVENT_CLOSE_SETTING_DIALOG}) {
            watch(id);
        }
    }
    QMGameSettingDialog* dialog = nullptr;
};

// Member pointers for knob and setting let one loop run the same steps on both switches: off,
// reload, on again.
TEST_F(QMGameSettingDialogTest, SwitchesMoveTheKnobStoreTheSettingAndRaiseTheirEvent) {
    struct Case {
        const char* name;
        void (*click)(QMGameSettingDialog*);
        engine::Sprite* (QMGameSettingDialog::*knob)() const;
        bool QMUserSetting::*setting;
        int offEvent, onEvent;
    };
    const Case cases[] = {
        {"music", [](QMGameSettingDialog* d) { d->onMusicClick(); }, &QMGameSettingDialog::getMusicKnob,
         &QMUserSetting::musicOn, EVENT_DISABLE_MUSIC, EVENT_ENABLE_MUSIC},
        {"sound", [](QMGameSettingDialog* d) { d->onSoundClick(); }, &QMGameSettingDialog::getSoundKnob,
         &QMUserSetting::soundOn, EVENT_DISABLE_SOUND, EVENT_ENABLE_SOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        engine::Sprite* knob = (dialog->*c.knob)();
        EXPECT_FLOAT_EQ(knob->getPositionX(), QMGameSettingDialog::kKnobOnX); // on by default

        c.click(dialog);
        EXPECT_FLOAT_EQ(knob->getPositionX(), QMGameSettingDialog::kKnobOffX);
        // Dropping the settings object and loading a new one proves that the click wrote to the
        // store and not just to memory.
        QMUserSetting::resetInstance();
        QMUserSetting::getInstance()->load();
        EXPECT_FALSE(QMUserSetting::getInstance()->*c.setting); // stored, not only shown

        c.click(dialog);
        EXPECT_FLOAT_EQ(knob->getPositionX(), QMGameSettingDialog::kKnobOnX);
        EXPECT_EQ(raised, (std::vector<int>{c.offEvent, c.onEvent}));
    }

    // A dialog built while a switch is off shows it off.
    QMGameSettingDialog* again = QMGameSettingDialog::create();
    EXPECT_FLOAT_EQ(again->getMusicKnob()->getPositionX(), QMGameSettingDialog::kKnobOnX);
    QMUserSetting::getInstance()->setSoundOn(false);
    again = QMGameSettingDialog::create();
    EXPECT_FLOAT_EQ(again->getSoundKnob()->getPositionX(), QMGameSettingDialog::kKnobOffX);
}

// The order matters: the last, unknown mode is judged by the buttons that the main menu mode left
// behind.
TEST_F(QMGameSettingDialogTest, ModesShowTheirButtons) {
    dialog->setMode(SETTING_MODE_BATTLE);
    EXPECT_TRUE(dialog->getResumeButton()->isVisible());
    EXPECT_FALSE(dialog->getSwitchButton()->isVisible());
    EXPECT_EQ(dialog->getExitText()->getString(), "退出");

    dialog->setMode(SETTING_MODE_MAIN_MENU);
    EXPECT_FALSE(dialog->getResumeButton()->isVisible());
    EXPECT_TRUE(dialog->getSwitchButton()->isVisible());
    EXPECT_EQ(dialog->getExitText()->getString(), "确定");

    dialog->setMode(7); // only stored
    EXPECT_EQ(dialog->getMode(), 7);
    EXPECT_TRUE(dialog->getSwitchButton()->isVisible());
}

// In battle the exit depends on the battle kind: a story returns to the world map with its story
// type and chapter, logged as "2/120001", a dungeon to its own scene. The main menu mode only
// closes the dialog, and mode 5 does nothing.
TEST_F(QMGameSettingDialogTest, ExitLeadsOutOfTheBattleByItsKind) {
    struct Case {
        int mode;
        PveKind kind;
        std::vector<std::string> visits;
    };
    const Case cases[] = {
        {SETTING_MODE_BATTLE, PveKind::Story, {"WorldMapScene 2/120001"}},
        {SETTING_MODE_BATTLE, PveKind::Dungeon, {"FBScene"}},
        {SETTING_MODE_MAIN_MENU, PveKind::Story, {}},
        {5, PveKind::Story, {}},
    };
    for (const Case& c : cases) {
        // Mode and kind are combined into one number, as two rows share the battle mode.
        SCOPED_TRACE(c.mode * 10 + static_cast<int>(c.kind));
        visits.clear();
        QMGameState* state = QMGameState::getInstance();
        state->mode = GameMode::Pve;
        state->pveKind = c.kind;
        state->storyType = STORY_HARD;
        state->chapterId = 120001;
        // Leaving replaces the scene the dialog is in.
        engine::RefPtr<QMGameSettingDialog> pause(QMGameSettingDialog::create());
        // An earlier row may have replaced the fixture's scene, so the running one is asked for
        // each time. The RefPtr keeps the dialog usable after its scene is gone.
        director->getRunningScene()->addChild(pause.get());
        pause->setMode(c.mode);
        pause->open();
        stepSeconds(0.5f);
        pause->onExitClick();
        stepSeconds(0.5f);
        EXPECT_EQ(visits, c.visits);
        if (c.mode == SETTING_MODE_MAIN_MENU) {
            EXPECT_FALSE(pause->isOpen());
        }
        if (c.mode == 5) {
            EXPECT_TRUE(pause->isOpen());
        }
    }
}

// The event is raised within the click itself, before any frame passes, while the closing is
// checked only after its half second.
TEST_F(QMGameSettingDialogTest, ResumeClosesAndTellsTheScene) {
    dialog->setMode(SETTING_MODE_BATTLE);
    dialog->open();
    stepSeconds(0.5f);
    dialog->onResumeClick();
    EXPECT_EQ(raised, std::vector<int>{EVENT_CLOSE_SETTING_DIALOG});
    stepSeconds(0.5f);
    EXPECT_FALSE(dialog->isOpen());
}

} // namespace
