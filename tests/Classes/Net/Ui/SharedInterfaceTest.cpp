/*
 * Tests the shared UI services on a stepped stage: the notification layer, the counted loading
 * circle, toasts, award lists, quick-buy replies and the build label. The services own a layer
 * that survives scene changes, and most results are read as children of that layer or of the
 * running scene. Timing is checked by stepping frames or seconds to just before and just after a
 * change is due. Several tests reset the services or end the director part way to see what
 * remains.
 */
#include "Classes/Foundation/UI/UiFixture.h"

#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/QMAwardShowLayer.h"
#include "Classes/Foundation/UI/QMLoadingCircle.h"
#include "Classes/Foundation/UI/Toast.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"

namespace {

using uitest::UiFixture;

class SharedInterfaceTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        services = QMSharedInterface::getInstance();
        director->mainLoop(); // enters the notification layer
    }
    engine::Layer* notifyLayer() const { return services->m_NotifyLayer; }

    static std::string toastText(Toast* toast) {
        auto* label = toast->findDescendantByName<engine::Label>("text");
        // The marker keeps a toast that lacks a label apart from one whose text is empty, which is
        // a valid result for unknown codes.
        return label ? label->getString() : "<no label>";
    }

    QMSharedInterface* services = nullptr;
};

TEST_F(SharedInterfaceTest, TheNotifyLayerIsTheNotificationNodeAndOutlivesScenes) {
    EXPECT_EQ(director->getNotificationNode(), notifyLayer());
    // Added before the scene change, so finding it afterwards shows that the layer kept its
    // children and was not rebuilt.
    services->addToastUTF8("kept");
    director->replaceScene(engine::Scene::create());
    // The replacement takes place in this loop; checking earlier would still see the old scene.
    director->mainLoop();
    EXPECT_TRUE(notifyLayer()->isRunning());
    EXPECT_EQ(childrenOf<Toast>(notifyLayer()).size(), 1u);

    QMSharedInterface::resetInstance();
    EXPECT_EQ(director->getNotificationNode(), nullptr);
}

TEST_F(SharedInterfaceTest, TheCircleIsCountedAndAnExtraRemovalIsIgnored) {
    struct Step {
        bool add;
        int count;
        bool shown;
    };
    // The fifth step removes with the count already at 0. It must stay at 0: if it fell to -1, the
    // next add would only bring it back to 0 instead of the expected 1 with a circle shown.
    const std::vector<Step> steps = {
        {true, 1, true},   {true, 2, true},   {false, 1, true},
        {false, 0, false}, {false, 0, false}, // the stray completion of a request that never counted
        {true, 1, true},   {false, 0, false},
    };
    // The capture must be in place before the steps run, because the one warning counted at the
    // end is logged during the fifth.
    engine::LogCapture log;
    QMLoadingCircle* first = nullptr;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].add) {
            services->addLoadingCircle();
        } else {
            services->removeLoadingCircle();
        }
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(services->getLoadingCircleCount(), steps[i].count);
        EXPECT_EQ(services->getLoadingCircle() != nullptr, steps[i].shown);
        EXPECT_EQ(childrenOf<QMLoadingCircle>(notifyLayer()).size(), steps[i].shown ? 1u : 0u);
        // Kept to compare with the circle after the second add; equal pointers mean that no second
        // circle was made.
        if (i == 0) first = services->getLoadingCircle();
        if (i == 1) {
            EXPECT_EQ(services->getLoadingCircle(), first) << "a second request shares the circle";
        }
        director->mainLoop();
    }
    EXPECT_EQ(log.count("removeLoadingCircle without a matching addLoadingCircle"), 1u);
}

TEST_F(SharedInterfaceTest, TheCircleSwallowsTouchesAtOnceAndShowsAfterHalfASecond) {
    int sceneTouches = 0;
    touchCounter(sceneTouches);
    // A tap without the circle proves that the counter works, so an unchanged count later really
    // means a blocked touch.
    touch->tap({640, 360});
    ASSERT_EQ(sceneTouches, 1);

    services->addLoadingCircle();
    QMLoadingCircle* circle = services->getLoadingCircle();
    touch->tap({100, 100});
    EXPECT_EQ(sceneTouches, 1) << "blocked before it is visible";
    EXPECT_FALSE(circle->isVisible());

    // The circle is still hidden after 28 frames and visible after 32, which leaves two frames of
    // slack on either side of the thirtieth.
    director->stepFrames(28);
    EXPECT_FALSE(circle->isVisible());
    director->stepFrames(4);
    EXPECT_TRUE(circle->isVisible());
    touch->tap({640, 360});
    EXPECT_EQ(sceneTouches, 1);

    services->removeLoadingCircle();
    // The same tap reaches the scene again, so the removal takes the touch block away at once,
    // with no frame stepped.
    touch->tap({640, 360});
    EXPECT_EQ(sceneTouches, 2);
}

TEST_F(SharedInterfaceTest, ARequestFinishedWithinHalfASecondNeverShowsTheCircle) {
    int sceneTouches = 0;
    touchCounter(sceneTouches);
    services->addLoadingCircle();
    QMLoadingCircle* circle = services->getLoadingCircle();
    // The extra reference keeps the circle readable after the services drop it; the release at the
    // end balances it.
    circle->retain();
    director->stepFrames(20);
    touch->tap({640, 360});
    services->removeLoadingCircle();
    // 20 frames before the removal and 30 after it run well past the moment when the circle would
    // have appeared, so a show action still pending would be noticed.
    director->stepFrames(30);
    EXPECT_FALSE(circle->isVisible());
    EXPECT_EQ(circle->getParent(), nullptr);
    // The only tap fell while the hidden circle was on the layer, so none may reach the scene.
    EXPECT_EQ(sceneTouches, 0);
    circle->release();
}

TEST_F(SharedInterfaceTest, ToastCodesGiveTheirTextAndUnknownCodesAnEmptyOne) {
    // The rows probe the borders of the known codes: 33 has a text and 34 none, 99 has none and
    // 100 does, 102 does and 103 has none. Zero and negative codes must also give a usable toast.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "金币不足，请去商城充值"},
        {28, "钻石不足。"},
        {33, "钻石不足！无法兑换。"},
        {100, "改名成功"},
        {102, "未知错误。"},
        {0, ""},
        {34, ""},
        {99, ""},
        {103, ""},
        {-1, ""},
    };
    for (const auto& [code, text] : cases) {
        Toast* toast = Toast::create(code);
        ASSERT_NE(toast, nullptr) << code;
        EXPECT_EQ(toastText(toast), text) << code;
    }
}

TEST_F(SharedInterfaceTest, AToastRisesStaysFadesAndLeavesNothingBehind) {
    services->addToast("测试");
    ASSERT_EQ(childrenOf<Toast>(notifyLayer()).size(), 1u);
    Toast* toast = childrenOf<Toast>(notifyLayer())[0];
    engine::Node* picture = toast->getChildByName("toast");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(toastText(toast), "测试");
    EXPECT_EQ(picture->getContentSize(), engine::Size(636, 60)) << "the label sits at the picture's centre";
    EXPECT_EQ(picture->getOpacity(), 0);
    // The picture starts at 320 and is at 360 half a second later, a rise of 40 while it fades in.
    EXPECT_FLOAT_EQ(picture->getPositionY(), 320.0f);

    stepSeconds(0.5f);
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_NEAR(picture->getPositionY(), 360.0f, 0.01f);

    // A second toast half a second later runs its own sequence.
    services->addToastUTF8("second");
    // The first toast is now 1.1 s old and fading. The next step takes it to 1.35 s, past its end,
    // while the second, started at 0.5 s, is only 0.85 s old and must remain.
    stepSeconds(0.6f);
    EXPECT_LT(picture->getOpacity(), 255);
    stepSeconds(0.25f);
    std::vector<Toast*> left = childrenOf<Toast>(notifyLayer());
    ASSERT_EQ(left.size(), 1u) << "the first toast is gone after 1.3 s";
    EXPECT_EQ(toastText(left[0]), "second");
    // Brings the second toast to 1.35 s, so it has run its full sequence too and the layer is
    // empty.
    stepSeconds(0.5f);
    EXPECT_TRUE(notifyLayer()->getChildren().empty());
}

TEST_F(SharedInterfaceTest, CodedToastsGoOnTheRunningScene) {
    // A toast given by code lands on the running scene, whereas text given to the services goes on
    // the notification layer; both places are checked.
    VornTools::addToast(2);
    ASSERT_EQ(childrenOf<Toast>(scene).size(), 1u);
    EXPECT_EQ(toastText(childrenOf<Toast>(scene)[0]), "体力不足，请去商城购买");
    EXPECT_TRUE(childrenOf<Toast>(notifyLayer()).empty());
    // Slightly longer than a toast's 1.3 s, so the scene is empty again and the last check can't
    // be confused by this toast.
    stepSeconds(1.4f);
    EXPECT_TRUE(childrenOf<Toast>(scene).empty());

    QMSharedInterface::resetInstance();
    VornTools::addToast(2); // the hook left with the services
    EXPECT_TRUE(childrenOf<Toast>(scene).empty());
}

TEST_F(SharedInterfaceTest, AwardLinesArePlacedByCountAndTheListGoesAfterItsFade) {
    struct Case {
        std::vector<Reward> rewards;
        float height;
        std::vector<float> lineY;
    };
    // The picture grows by 60 for each reward, and the lines stand 40 apart around its middle.
    // Three rewards give a height of 180 with the middle at 90, hence 50, 90 and 130. One reward
    // gives 60 and a line at 30. An empty list still makes a picture, with height 0.
    const std::vector<Case> cases = {
        {{}, 0.0f, {}},
        {{{5, 1, 100}}, 60.0f, {30.0f}},
        {{{5, 1, 100}, {5, 2, 20}, {3, 1, 5}}, 180.0f, {50.0f, 90.0f, 130.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rewards.size()) + " rewards");
        services->showAwards(c.rewards);
        std::vector<QMAwardShowLayer*> lists = childrenOf<QMAwardShowLayer>(scene);
        ASSERT_EQ(lists.size(), 1u);
        engine::Scale9Sprite* picture = lists[0]->getPicture();
        EXPECT_EQ(picture, lists[0]->getChildByName("sp"));
        EXPECT_FLOAT_EQ(picture->getContentSize().width, 600.0f);
        EXPECT_FLOAT_EQ(picture->getContentSize().height, c.height);
        EXPECT_EQ(picture->getPosition(), engine::Vec2(640, 360));
        std::vector<engine::Label*> lines = childrenOf<engine::Label>(picture);
        ASSERT_EQ(lines.size(), c.lineY.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FLOAT_EQ(lines[i]->getPositionX(), 300.0f);
            EXPECT_FLOAT_EQ(lines[i]->getPositionY(), c.lineY[i]);
            EXPECT_TRUE(lines[i]->isGlowEnabled());
        }
        // The empty case has no line to read.
        if (!lines.empty()) {
            EXPECT_EQ(lines[0]->getString(), "金币 X 100");
        }

        // After 1.0 s the list is fading but still in the scene, and 0.15 s later it has removed
        // itself. The next case depends on that when it expects exactly one list.
        stepSeconds(1.0f);
        EXPECT_EQ(childrenOf<QMAwardShowLayer>(scene).size(), 1u);
        EXPECT_LT(picture->getOpacity(), 255);
        stepSeconds(0.15f);
        EXPECT_TRUE(childrenOf<QMAwardShowLayer>(scene).empty());
    }
}

TEST_F(SharedInterfaceTest, AwardsWithoutARunningSceneShowNothing) {
    director->end();
    director->mainLoop();
    ASSERT_EQ(director->getRunningScene(), nullptr);
    // There is no scene to inspect, so the test passes if this call returns normally.
    services->showAwards({{5, 1, 1}});
}

TEST_F(SharedInterfaceTest, QuickBuyRepliesToastOnlyOnSuccess) {
    struct Case {
        int responseId;
        int resultCode;
        bool toast;
    };
    // Reply ids 49 and 50 both toast with result code 0. Both a positive and a negative other code
    // must stay silent.
    for (const Case& c : std::vector<Case>{{49, 0, true}, {50, 0, true}, {49, 2001, false}, {50, -1, false}}) {
        QMHttpResponse response;
        response.responseId = c.responseId;
        response.rstCode = c.resultCode;
        // The reply is handed to the observers directly, so only the services' reaction is tested
        // and no transport is involved.
        ObserverCenter::getInstance()->notifyServer(c.responseId, response);
        std::vector<Toast*> toasts = childrenOf<Toast>(notifyLayer());
        ASSERT_EQ(toasts.size(), c.toast ? 1u : 0u) << c.responseId << " " << c.resultCode;
        if (c.toast) {
            EXPECT_EQ(toastText(toasts[0]), "兑换成功！");
        }
        // Clears the layer so that the next case counts only its own toast.
        notifyLayer()->removeAllChildren();
    }
}

// The block runs in a child process, so the services of the test process are untouched. std::exit
// runs the destructors of static objects, and a crash there would change the exit status from the
// expected 0.
TEST_F(SharedInterfaceTest, ProcessExitWithServicesInUseIsClean) {
    // The clean-up object deletes the services at exit, with a circle and toasts still on stage.
    EXPECT_EXIT(
        {
            services->addLoadingCircle();
            services->addToastUTF8("bye");
            VornTools::addToast(1);
            director->stepFrames(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

class BuildLabelTest : public UiFixture, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(BuildLabelTest, TheLabelNamesTheBuildByServerMode) {
    const auto& [mode, text] = GetParam();
    // The mode is set before the services are fetched, and the label is then read with no further
    // call or frame.
    QMSharedInterface::setServerMode(mode);
    QMSharedInterface* services = QMSharedInterface::getInstance();
    engine::Label* label = services->getBuildLabel();
    if (std::string(text).empty()) {
        EXPECT_EQ(label, nullptr);
        EXPECT_EQ(services->m_NotifyLayer->getChildByName("buildLabel"), nullptr);
        // Leaves before the checks below, which would dereference the null label.
        return;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), services->m_NotifyLayer);
    EXPECT_EQ(label->getString(), text);
    // The anchor (0, 1) makes the position below that of the label's top left corner, so a longer
    // text grows to the right and not past the edge.
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(label->getPosition(), engine::Vec2(10, 710));
    EXPECT_EQ(label->getLocalZOrder(), 1000);
    EXPECT_EQ(label->getOutlineSize(), 1);
}

// Only modes 2 and 3 carry a label. Modes 0 and 4 lie just outside the range 1 to 3 and act like
// mode 1.
INSTANTIATE_TEST_SUITE_P(ServerModes, BuildLabelTest,
                         ::testing::Values(std::pair{1, ""}, std::pair{2, "测试包"}, std::pair{3, "开发包"},
                                           std::pair{0, ""}, std::pair{4, ""}));

} // namespace
