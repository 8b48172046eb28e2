/*
 * Builds common dialogs and checks where their kind and an optional content node place the panel
 * and buttons, which callbacks a press runs, and when the dialog leaves the scene. Placement is
 * tested right after create() and setContent(), without a scene or frames. The behaviour tests add
 * the dialog to the fixture's scene, step past its opening, tap it and then step through its
 * closing. Callbacks record themselves in a shared list. Closing ends with removal from the scene,
 * so tests that inspect a dialog afterwards hold a reference taken beforehand.
 */
#include "UiFixture.h"

#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

using engine::Size;
using engine::Vec2;

class CommonDialogTest : public uitest::UiFixture {
protected:
    // A dialog on the running scene, its opening finished.
    QMCommonDialog* open(int kind, engine::Node* content = nullptr) {
        QMCommonDialog* dialog = QMCommonDialog::create(kind);
        if (!dialog) return nullptr;
        if (content) dialog->setContent(content);
        // The dialog is captured as a raw pointer because it holds the callback itself; a counted
        // reference here would form a cycle and keep it alive.
        dialog->setOkCallBack([this, dialog] {
            calls.push_back("ok");
            closingInCallback = dialog->isClosing();
        });
        dialog->setCancelCallBack([this] { calls.push_back("cancel"); });
        scene->addChild(dialog, 100);
        stepSeconds(0.3f);
        return dialog;
    }
    static engine::Node* contentOfSize(float w, float h) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(Size(w, h));
        return node;
    }
    // Frames enough for the "close" animation and the removal after it.
    void finishClosing() { stepSeconds(0.3f); }

    std::vector<std::string> calls;
    // Starts true, so the later check for false can't pass until the ok callback has run and found
    // the dialog not yet closing.
    bool closingInCallback = true;
};

TEST_F(CommonDialogTest, ButtonsArePlacedByKind) {
    struct Case {
        int kind;
        bool okShown, cancelShown;
        Vec2 ok, cancel;
        Size panel;
    };
    // Positions of hidden buttons are placeholders and aren't compared. Kind 3 has no buttons and
    // a panel 30 lower, which moves its centre to y = 270 / 2 = 135.
    const std::vector<Case> cases = {
        {1, true, true, {140, 66}, {360, 66}, {500, 300}},
        {2, true, false, {250, 70}, {360, 66}, {500, 300}},
        {3, false, false, {140, 66}, {360, 66}, {500, 270}},
        {7, true, true, {140, 66}, {360, 66}, {500, 300}}, // the layout file's own places
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        QMCommonDialog* dialog = QMCommonDialog::create(c.kind);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getOkButton()->isVisible(), c.okShown);
        EXPECT_EQ(dialog->getCancelButton()->isVisible(), c.cancelShown);
        if (c.okShown) {
            EXPECT_EQ(dialog->getOkButton()->getPosition(), c.ok);
        }
        if (c.cancelShown) {
            EXPECT_EQ(dialog->getCancelButton()->getPosition(), c.cancel);
        }
        EXPECT_EQ(dialog->getPanel()->getContentSize(), c.panel);
        if (c.kind == 3) {
            EXPECT_EQ(dialog->getContentHolder()->getPosition(), Vec2(250, 135));
            EXPECT_EQ(dialog->getPanel()->getChildByName("Image_2")->getPosition(), Vec2(250, 135));
        }
    }
}

TEST_F(CommonDialogTest, AContentNodeSizesThePanelAroundIt) {
    struct Case {
        int kind;
        Size content;
        Size panel;
        Vec2 centre;
        float okX, cancelX;
    };
    // The panel is the content plus 120 in width, and plus 200 in height, or 110 for kind 3, which
    // has no button row. For 500 x 100 in kind 1 that is 620 x 300. The centre lies 55 plus half
    // the content height below the top edge: 300 - 55 - 50 = 195. An okX or cancelX of 0 means not
    // checked.
    const std::vector<Case> cases = {
        {1, {300, 170}, {500, 370}, {250, 230}, 140, 360}, // narrow content: width raised to 380
        {1, {500, 100}, {620, 300}, {310, 195}, 188, 432},
        {2, {200, 100}, {400, 300}, {200, 195}, 200, 0}, // width raised to 280, the button centred
        {3, {200, 100}, {320, 210}, {160, 105}, 0, 0},
        {5, {200, 100}, {320, 300}, {160, 195}, 140, 360}, // no minimum width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " content " + std::to_string(c.content.width));
        QMCommonDialog* dialog = QMCommonDialog::create(c.kind);
        ASSERT_NE(dialog, nullptr);
        engine::Node* content = contentOfSize(c.content.width, c.content.height);
        dialog->setContent(content);
        EXPECT_EQ(content->getParent(), dialog->getContentHolder());
        EXPECT_EQ(dialog->getPanel()->getContentSize(), c.panel);
        EXPECT_EQ(dialog->getContentHolder()->getPosition(), c.centre);
        engine::Node* frame = dialog->getPanel()->getChildByName("Image_2");
        EXPECT_EQ(frame->getPosition(), c.centre);
        // The frame leaves 20 on each side of the content: 500 x 100 gives 540 x 140. Its width
        // follows the panel, so it includes any raise to the minimum.
        EXPECT_EQ(frame->getContentSize(), Size(c.panel.width - 80, c.content.height + 40));
        EXPECT_EQ(dialog->getPanel()->getChildByName("txt_content")->getPosition(), c.centre);
        if (c.okX > 0) {
            EXPECT_FLOAT_EQ(dialog->getOkButton()->getPositionX(), c.okX);
        }
        if (c.cancelX > 0) {
            EXPECT_FLOAT_EQ(dialog->getCancelButton()->getPositionX(), c.cancelX);
        }
    }
}

TEST_F(CommonDialogTest, OnlyThePressedButtonsCallbackRunsBeforeTheDialogCloses) {
    struct Case {
        int kind;
        const char* button;
        std::vector<std::string> calls;
    };
    for (const Case& c : std::vector<Case>{{1, "btn_1", {"ok"}}, {1, "btn_2", {"cancel"}}, {2, "btn_1", {"ok"}}}) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.button);
        // The list belongs to the fixture and would otherwise carry over from the previous case.
        calls.clear();
        QMCommonDialog* dialog = open(c.kind);
        ASSERT_NE(dialog, nullptr);
        dialog->setContent("是否重试？");
        EXPECT_EQ(dialog->getPanel()->getChildByName<engine::ui::Text>("txt_content")->getString(), "是否重试？");
        // The scene gives up its reference when the dialog is removed, and getParent() is still
        // called after that.
        engine::RefPtr<QMCommonDialog> keep(dialog);

        ASSERT_TRUE(touch->tapNode(dialog->getPanel()->getChildByName(c.button)));
        EXPECT_EQ(calls, c.calls);
        if (c.calls[0] == "ok") {
            EXPECT_FALSE(closingInCallback) << "the callback runs before closing starts";
        }
        EXPECT_TRUE(dialog->isClosing());
        EXPECT_EQ(dialog->getParent(), scene) << "still there while the close animation plays";
        finishClosing();
        EXPECT_EQ(dialog->getParent(), nullptr);
        // Compared again because the end of the close animation must not run a callback a second
        // time.
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(CommonDialogTest, ButtonsWithoutCallbacksJustClose) {
    QMCommonDialog* dialog = QMCommonDialog::create(1);
    scene->addChild(dialog);
    stepSeconds(0.3f);
    // No callback was set, so the press has to cope with an empty one and still close.
    ASSERT_TRUE(touch->tapNode(dialog->getCancelButton()));
    finishClosing();
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(CommonDialogTest, ASecondPressWhileClosingDoesNothing) {
    QMCommonDialog* dialog = open(1);
    engine::RefPtr<QMCommonDialog> keep(dialog);
    engine::Node* ok = dialog->getOkButton();
    engine::Node* cancel = dialog->getCancelButton();
    ASSERT_TRUE(touch->tapNode(ok));
    // Three frames in, the close animation is still playing and the buttons are still on the
    // scene.
    director->stepFrames(3);
    // The results of these taps are ignored: whether they land doesn't matter, as long as neither
    // they nor the extra close() add a call.
    touch->tapNode(ok);
    touch->tapNode(cancel);
    dialog->close();
    finishClosing();
    EXPECT_EQ(calls, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(CommonDialogTest, KindThreeClosesOnATapOutsideThePanelOnly) {
    int below = 0;
    touchCounter(below);
    QMCommonDialog* dialog = open(3);
    engine::RefPtr<QMCommonDialog> keep(dialog);

    ASSERT_TRUE(touch->tapNode(dialog->getPanel()));
    touch->tap({600, 300}); // inside the 500 x 270 panel, off its centre
    // A frame passes before the check, so a close put off to the next frame would be noticed too.
    director->stepFrames(1);
    EXPECT_FALSE(dialog->isClosing());

    // Outside the panel, and so the one tap here that may close the dialog. It runs neither
    // callback, as the empty list below confirms.
    touch->tap({50, 50});
    EXPECT_TRUE(dialog->isClosing());
    finishClosing();
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(below, 0) << "the dialog kept every tap from the scene below";
}

TEST_F(CommonDialogTest, OtherKindsKeepTouchesFromTheSceneAndStayOpen) {
    int below = 0;
    touchCounter(below);
    QMCommonDialog* dialog = open(1);
    touch->tap({50, 50});
    // The same tap outside the panel closes kind 3; here it is swallowed without effect.
    EXPECT_FALSE(dialog->isClosing());
    EXPECT_EQ(below, 0);
}

TEST_F(CommonDialogTest, TheDimMaskFadesInAndOut) {
    QMCommonDialog* dialog = QMCommonDialog::create(2);
    engine::RefPtr<QMCommonDialog> keep(dialog);
    scene->addChild(dialog);
    engine::LayerColor* dim = dialog->getDimMask();
    // The mask starts fully transparent, before the first frame, so the dialog doesn't flash dark
    // when it is added.
    EXPECT_EQ(dim->getOpacity(), 0);
    stepSeconds(0.3f);
    EXPECT_EQ(dim->getOpacity(), 150);
    dialog->close();
    // A tenth of a second into closing, the opacity must lie strictly between its end values,
    // which proves a fade and not a jump.
    stepSeconds(0.1f);
    EXPECT_GT(dim->getOpacity(), 0);
    EXPECT_LT(dim->getOpacity(), 150);
}

TEST_F(CommonDialogTest, ACallbackMayOpenTheNextDialog) {
    QMCommonDialog* first = open(1);
    engine::RefPtr<QMCommonDialog> keepFirst(first);
    QMCommonDialog* second = nullptr;
    // The second dialog joins the scene while the press on the first is still being handled.
    // Closing the first afterwards must remove that dialog alone and leave the new one open.
    first->setOkCallBack([&] {
        second = QMCommonDialog::create(2);
        scene->addChild(second, 100);
    });
    ASSERT_TRUE(touch->tapNode(first->getOkButton()));
    ASSERT_NE(second, nullptr);
    finishClosing();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), scene);
    EXPECT_FALSE(second->isClosing());
}

TEST_F(CommonDialogTest, AMissingLayoutFileGivesNoDialog) {
    // A layout cached by an earlier test would be found without its file, so the cache is emptied
    // before the search path moves away.
    engine::LayoutReader::purgeCache();
    engine::FileUtils::getInstance()->setSearchPaths({QM_TESTS_DIR});
    // An EXPECT lets the test go on after a failure, so the search path below is restored for
    // later tests either way.
    EXPECT_EQ(QMCommonDialog::create(1), nullptr);
    engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR});
    engine::LayoutReader::purgeCache();
}

} // namespace
