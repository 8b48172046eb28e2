/*
 * Runs a skeleton node inside a live scene and checks how its track time, listeners and bone
 * positions behave. Three of the tests share one small skeleton built in memory; the last reads
 * fixture files, where "atk" lasts 1 second instead of 0.5. Stepping frames is what moves track
 * time, at 60 frames to the second.
 */
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonBuilder.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

class SkeletonNode : public enginetest::SceneFixture {
protected:
    SkeletonNode() : SceneFixture({QM_TESTS_DIR "/engine/skeleton/fixtures"}) {}
};

engine::SkeletonDataPtr heroData() {
    // eventAt names no animation, so its place in the chain, after "atk" and before "idle", is
    // what puts the event into "atk".
    return engine::SkeletonBuilder("hero")
        .bone("root")
        .bone("b_fire", "root", 30, 40)
        .event("e_atk")
        .animation("atk", 0.5f)
        .eventAt(0.25f, "e_atk")
        .animation("idle", 1.0f)
        .build();
}

TEST_F(SkeletonNode, AdvancesWithFramesAndStopsWhilePaused) {
    auto* hero = engine::SkeletonAnimation::createWithData(heroData());
    ASSERT_NE(hero, nullptr);
    scene->addChild(hero);
    hero->setAnimation(0, "idle", true);
    frames(30);
    EXPECT_NEAR(hero->getCurrent(0)->getTrackTime(), 30.0f / 60.0f, 1e-3);
    hero->pause();
    frames(30);
    EXPECT_NEAR(hero->getCurrent(0)->getTrackTime(), 30.0f / 60.0f, 1e-3);
    hero->resume();
    hero->setTimeScale(2.0f);
    // Six frames at double speed add 12/60 to the 0.5 already played: 0.7, still inside the
    // 1-second loop of "idle".
    frames(6);
    EXPECT_NEAR(hero->getCurrent(0)->getTrackTime(), 0.5f + 12.0f / 60.0f, 1e-3);
}

TEST_F(SkeletonNode, AListenerMayRemoveItsOwnNode) {
    auto* hero = engine::SkeletonAnimation::createWithData(heroData());
    scene->addChild(hero);
    int events = 0;
    hero->setEventListener([&](engine::TrackEntry*, const engine::SkeletonEvent& ev) {
        ++events;
        EXPECT_EQ(ev.name(), "e_atk");
    });
    // The node leaves the scene from within its own callback, so nothing after the frames below
    // may go through hero.
    hero->setCompleteListener([&](engine::TrackEntry*) { hero->removeFromParent(); });
    hero->setAnimation(0, "atk", false);
    // 40 frames are about 0.67 seconds, past both the event at 0.25 and the end at 0.5.
    frames(40);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SkeletonNode, BoneWorldPositionsFollowTheNodeAndTheFlip) {
    auto* hero = engine::SkeletonAnimation::createWithData(heroData());
    scene->addChild(hero);
    hero->setPosition(100.0f, 200.0f);
    hero->setScale(2.0f);
    engine::Vec2 fire = hero->getBoneWorldPosition("b_fire");
    EXPECT_FLOAT_EQ(fire.x, 160.0f);
    EXPECT_FLOAT_EQ(fire.y, 280.0f);
    // The flip mirrors the bone about the node, not the scene: 100 - 2 * 30 = 40. No frame runs in
    // between, so the query itself has to reflect the change.
    hero->setFlipX(true);
    fire = hero->getBoneWorldPosition("b_fire");
    EXPECT_FLOAT_EQ(fire.x, 40.0f);
    EXPECT_EQ(hero->findBone("b_missing"), nullptr);
}

TEST_F(SkeletonNode, FromFilesAndMissingFiles) {
    auto* hero = engine::SkeletonAnimation::createWithFiles("spine/hero.json", "spine/hero.atlas", 1.0f);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->findAnimation("atk"), nullptr);
    EXPECT_FLOAT_EQ(hero->findAnimation("atk")->duration, 1.0f);
    ASSERT_NE(hero->getAtlas(), nullptr);
    EXPECT_NE(hero->getAtlas()->findRegion("body"), nullptr);
    EXPECT_EQ(engine::SkeletonAnimation::createWithFiles("spine/none.json", "spine/hero.atlas"), nullptr);
    EXPECT_EQ(engine::SkeletonAnimation::createWithFiles("spine/hero.json", "spine/none.atlas"), nullptr);
    EXPECT_EQ(engine::SkeletonAnimation::createWithData(nullptr), nullptr);
}

} // namespace
