/*
 * Drives the hero popup frame by frame, both as a plain information view and as an unlock
 * presentation. An unlock starts with the layout hidden and OK disabled, goes through the effect,
 * the white flash and the screen shake, and ends with OK enabled. While it runs it may change two
 * things outside the popup, the global time scale and the default camera's position. Several tests
 * therefore check that both are back at 1 and (640, 360), whether the popup finished, was removed
 * early or was asked to shake twice.
 */
#include "Classes/BattleScene/HeroCard/QMHeroInfoLayer.h"

#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "HeroCardFixture.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

#include <functional>

namespace {

class HeroInfoLayerTest : public herocardtest::HeroCardFixture {
protected:
    // The unlock is requested before the popup joins the scene, so no frame is stepped with the
    // popup in its plain state. A failed create is passed on as null, which is why callers assert
    // the result before using it.
    QMHeroInfoLayer* open(int heroId, bool unlock, bool alreadyOwned = false) {
        QMHeroInfoLayer* popup = QMHeroInfoLayer::create(heroId);
        if (!popup) return nullptr;
        if (unlock) popup->playUnlockAni(alreadyOwned);
        scene->addChild(popup);
        return popup;
    }
    // Steps frames until the condition holds; false after `limit` frames.
    bool stepUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more after the last step, so a change made by that frame still counts.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            director->stepFrames(1);
        }
        return done();
    }
    engine::Program* program(VornShaderManager::Shader shader) {
        return VornShaderManager::getInstance()->getProgram(shader);
    }
    engine::Vec2 cameraPosition() { return engine::Camera::getDefaultCamera()->getPosition(); }
};

TEST_F(HeroInfoLayerTest, ShowsTheHeroRowAndItsThreeSkills) {
    QMHeroInfoLayer* popup = open(10002, false);
    ASSERT_NE(popup, nullptr);
    auto* root = popup->getRoot();
    EXPECT_EQ(root->findDescendantByName<engine::ui::TextBase>("lbl_name")->getString(), "赤焰");
    EXPECT_TRUE(showsFrame(root->findDescendantByName<engine::Sprite>("sp_rare"), "c_r.png"));
    EXPECT_TRUE(showsFrame(root->findDescendantByName<engine::Sprite>("sp_range"), "c_icon_yinxiong_zhong.png"));
    EXPECT_TRUE(showsFrame(root->findDescendantByName<engine::Sprite>("sp_atkType"), "c_icon_yinxiong_mo.png"));
    EXPECT_FALSE(root->findDescendantByName("lbl_growth")->isVisible());
    EXPECT_FALSE(popup->getTransText()->isVisible());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(popup->getSkillText(i)->getString().empty()) << i;
    ASSERT_NE(popup->getHeroSkeleton(), nullptr);
    EXPECT_FLOAT_EQ(popup->getHeroSkeleton()->getScale(), QMHeroInfoLayer::kHeroScale);
    ASSERT_NE(popup->getShowEffect(), nullptr);
    EXPECT_EQ(popup->getShowEffect()->getCurrent(0)->getAnimationName(), "rare1");
    // Not an unlock: OK works at once and a tap changes no speed.
    EXPECT_TRUE(popup->getOkButton()->isEnabled());
    touch->tap(engine::Vec2(100, 600));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(HeroInfoLayerTest, TheUnlockRunsFromEffectToOpenAndATapSpeedsItUpUntilTheEnd) {
    QMHeroInfoLayer* popup = open(10005, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getRoot()->isVisible());
    EXPECT_FALSE(popup->getOkButton()->isEnabled());
    ASSERT_NE(popup->getUnlockEffect(), nullptr);

    touch->tap(engine::Vec2(100, 600));
    EXPECT_FLOAT_EQ(timeScale(), QMHeroInfoLayer::kSpeedUp);
    touch->tap(engine::Vec2(100, 600)); // only the first tap counts
    EXPECT_FLOAT_EQ(timeScale(), QMHeroInfoLayer::kSpeedUp);

    // "e_in": the layout appears and the hero flashes white.
    ASSERT_TRUE(stepUntil([&] { return popup->getRoot()->isVisible(); }));
    // The flash is seen through the skeleton's shader program: MixColor while it lasts, Default
    // again once getFlash() has returned to 0.
    EXPECT_EQ(popup->getHeroSkeleton()->getProgram(), program(VornShaderManager::Shader::MixColor));
    // "e_shock" of the rarity-5 effect.
    ASSERT_TRUE(stepUntil([&] { return popup->isShaking(); }));
    ASSERT_TRUE(stepUntil([&] { return popup->getUnlockEffect() == nullptr; }));
    // The end of the effect is not the end of the presentation: OK stays disabled and the speed
    // stays raised until the wait below succeeds.
    EXPECT_FALSE(popup->getOkButton()->isEnabled());
    EXPECT_FLOAT_EQ(timeScale(), QMHeroInfoLayer::kSpeedUp);

    ASSERT_TRUE(stepUntil([&] { return popup->getOkButton()->isEnabled(); }));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(popup->isSpeedUpAllowed());
    // The flash and the shake may outlast the moment OK opens, so both must be over before the
    // shader and the camera are compared with their resting values.
    ASSERT_TRUE(stepUntil([&] { return popup->getFlash() == 0.0f && !popup->isShaking(); }));
    EXPECT_EQ(popup->getHeroSkeleton()->getProgram(), program(VornShaderManager::Shader::Default));
    EXPECT_EQ(cameraPosition(), engine::Vec2(640, 360));
}

TEST_F(HeroInfoLayerTest, DuringTheTutorialTapsDoNotSpeedUp) {
    // The answer is replaced before the popup opens, so it holds for the whole presentation. The
    // unlock must still reach its end at normal speed.
    QMGuideState::setQuery([] { return true; });
    QMHeroInfoLayer* popup = open(10002, true);
    ASSERT_NE(popup, nullptr);
    touch->tap(engine::Vec2(100, 600));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    ASSERT_TRUE(stepUntil([&] { return popup->getOkButton()->isEnabled(); }));
}

TEST_F(HeroInfoLayerTest, LeavingEarlyPutsTheSpeedAndTheCameraBack) {
    QMHeroInfoLayer* popup = open(10005, true);
    ASSERT_NE(popup, nullptr);
    touch->tap(engine::Vec2(100, 600));
    ASSERT_TRUE(stepUntil([&] { return popup->isShaking(); }));
    // Removal comes in the middle of a shake and with the speed raised, the state in which both
    // the time scale and the camera need restoring. The popup pointer is not used after this line.
    popup->removeFromParent();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(cameraPosition(), engine::Vec2(640, 360));
}

TEST_F(HeroInfoLayerTest, ADrawnHeroAlreadyOwnedShowsItsConversion) {
    QMHeroInfoLayer* popup = open(10002, true, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getTransText()->isVisible());
    EXPECT_EQ(popup->getTransText()->getString(), "已拥有该英雄，转换为20碎片。");
}

TEST_F(HeroInfoLayerTest, ASecondShakeWhileShakingIsIgnored) {
    QMHeroInfoLayer* popup = open(10002, false);
    ASSERT_NE(popup, nullptr);
    popup->shakeScreen(0.25f);
    // Three frames are enough for the camera to have left its place while the shake is still
    // running.
    director->stepFrames(3);
    EXPECT_NE(cameraPosition(), engine::Vec2(640, 360));
    popup->shakeScreen(5.0f);
    // Over after the first request's quarter second, not five seconds.
    director->stepFrames(14);
    // Seventeen frames have run in all. At 60 frames a second that is about 0.28 s, past the first
    // request's 0.25 s and far short of 5 s, so a second request that replaced or extended the
    // first would still be shaking here.
    EXPECT_FALSE(popup->isShaking());
    EXPECT_EQ(cameraPosition(), engine::Vec2(640, 360));
}

TEST_F(HeroInfoLayerTest, OkRunsTheCloseCallbackAndLeaves) {
    QMHeroInfoLayer* popup = open(10002, false);
    ASSERT_NE(popup, nullptr);
    int closed = 0;
    popup->setCloseCallBack([&] {
        // Counting the calls catches a callback that runs twice. The lambda holds references to
        // locals, which is fine because the tap that triggers it happens within the test.
        ++closed;
        EXPECT_NE(popup->getParent(), nullptr); // still there while the opener acts
    });
    ASSERT_TRUE(touch->tapNode(popup->getOkButton()));
    EXPECT_EQ(closed, 1);
    // The scene is searched instead of asking the popup, which may no longer exist once its parent
    // has let go of it.
    EXPECT_TRUE(childrenOf<QMHeroInfoLayer>(scene).empty());
}

TEST_F(HeroInfoLayerTest, AHeroMissingFromTheTableGivesAnEmptyPopup) {
    QMHeroInfoLayer* popup = open(99999, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getHeroSkeleton(), nullptr);
    // Nothing to wait for: the presentation does not hang with OK disabled.
    ASSERT_TRUE(stepUntil([&] { return popup->getOkButton()->isEnabled(); }));
}

} // namespace
