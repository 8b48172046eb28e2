// One-shot effects: id 90013 plays one of its five animations and marks itself destroyed
// when it completes; another id keeps its setup pose and never ends by itself.

#include <gtest/gtest.h>

#include <set>

#include "Classes/Battle/BattleFixture.h"
#include "Classes/Battle/Effect/QMEffectManager.h"
#include "Classes/Battle/Effect/QMSpineEffect.h"
#include "Classes/Data/QMRandom.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
using battletest::BattleFixture;

class SpineEffectTest : public BattleFixture {};

TEST_F(SpineEffectTest, TheBurstPicksOneOfItsFiveAndEndsItselfWithoutTouchingTheBattlesDraws) {
    const uint64_t battle = QMGameState::getInstance()->random.state();
    const uint64_t game = QMRandom::state();
    std::set<std::string> shown;
    for (int i = 0; i < 40; ++i) {
        QMSpineEffect* effect = QMEffectManager::getInstance()->createEffect(QMSpineEffect::kRandomBurstId);
        ASSERT_NE(effect->getSkeleton(), nullptr);
        shown.insert(effect->getSkeleton()->getCurrent(0)->getAnimationName());
        if (i == 0) {
            scene->addChild(effect);
            until([&] { return effect->isDestroyed(); }, 120);
            EXPECT_TRUE(effect->isDestroyed());
            EXPECT_NE(effect->getParent(), nullptr); // its creator takes it away
        }
    }
    EXPECT_GT(shown.size(), 1u);
    for (const std::string& name : shown) EXPECT_EQ(name.rfind("spe_1_", 0), 0u) << name;
    EXPECT_EQ(QMGameState::getInstance()->random.state(), battle);
    EXPECT_EQ(QMRandom::state(), game);
}

TEST_F(SpineEffectTest, AnotherIdShowsTheSetupPoseAndNeverEnds) {
    QMSpineEffect* effect = QMEffectManager::getInstance()->createEffect(1);
    scene->addChild(effect);
    EXPECT_EQ(effect->getSkeleton()->getCurrent(0), nullptr);
    frames(600);
    EXPECT_FALSE(effect->isDestroyed());
}
} // namespace
