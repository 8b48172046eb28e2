// The battle entity on a running headless scene: drawing order by height, the frozen
// look, the mirror flags and the hit flash from start to end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/Collider/QMColliderManager.h"
#include "Classes/Battle/Entity/QMEnity.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/render/ProgramState.h"
#include "engine/scene/RenderTexture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/SceneFixture.h"
#include "support/SkeletonText.h"

namespace {
namespace fs = std::filesystem;

// One bone, one slot, one two-second "idle"; the flash burst plays "flashEffect" for half
// a second.
std::string skeletonJson(const std::string& animation, float seconds) {
    return enginetest::skeletonJsonText(animation, seconds, 40, 80);
}

const std::string kAtlas = enginetest::skeletonAtlasText("unit.png", 64, 128, 40, 80);

std::string makeFolder() {
    char pattern[] = "/tmp/qm_entity_XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    fs::create_directories(dir / "spine/role");
    fs::create_directories(dir / "spine/effect");
    std::ofstream(dir / "spine/role/unit.json") << skeletonJson("idle", 2.0f);
    std::ofstream(dir / "spine/role/unit.atlas") << kAtlas;
    std::ofstream(dir / "spine/effect/flashEffect.json") << skeletonJson("flashEffect", 0.5f);
    std::ofstream(dir / "spine/effect/flashEffect.atlas") << kAtlas;
    return dir.string() + "/";
}

// A base of its own so the folder exists before the scene fixture is built with it.
struct AssetFolder {
    std::string folder = makeFolder();
};

class EntityTest : protected AssetFolder, public enginetest::SceneFixture {
protected:
    EntityTest() : SceneFixture({folder}) {}
    ~EntityTest() override { fs::remove_all(folder); }

    // An entity on the scene, with the unit skeleton unless told otherwise.
    QMEnity* entity(const std::string& json = "spine/role/unit.json", bool flip = false) {
        auto* e =
            engine::makeAutoreleased<QMEnity>([&](QMEnity* n) { return n->init(json, "spine/role/unit.atlas", flip); });
        scene->addChild(e);
        return e;
    }
    static engine::Program* shader(VornShaderManager::Shader s) {
        return VornShaderManager::getInstance()->getProgram(s);
    }
    static engine::Program* programOf(engine::Node* n) {
        return n->getProgramState() ? n->getProgramState()->getProgram() : nullptr;
    }
};
} // namespace

TEST_F(EntityTest, DrawingOrderFollowsTheHeightAndTheOffset) {
    QMEnity* e = entity("");
    struct Case {
        float y, offset;
        int z;
    };
    for (const Case& c : {Case{100, 0, 620}, Case{100.7f, 0, 619}, Case{100, 2.5f, 622}, Case{800, 0, -80}}) {
        e->setZOrderOffset(0);
        e->setPosition(engine::Vec2(10, c.y));
        e->setZOrderOffset(c.offset);
        EXPECT_EQ(e->getLocalZOrder(), c.z) << c.y << " + " << c.offset;
    }
    // Every way of moving goes through the same entry point.
    e->setZOrderOffset(0);
    e->setPositionY(300);
    EXPECT_EQ(e->getLocalZOrder(), 420);
}

TEST_F(EntityTest, WithoutASkeletonTheLooksStillWorkOnTheNode) {
    QMEnity* e = entity("");
    EXPECT_EQ(e->getSkeleton(), nullptr);
    e->setFlipX(true);
    e->setSpineScale(2.0f);
    e->setDirect(true);
    EXPECT_TRUE(e->isFlipped());
    e->freeze();
    EXPECT_TRUE(e->isFrozen());
    e->unfreeze();
    EXPECT_FALSE(e->isFrozen());
    e->playFleshEffect();
    EXPECT_FALSE(e->isFlashing());
    EXPECT_EQ(e->getChildrenCount(), 0u);

    // A skeleton that cannot be read leaves the entity without one.
    QMEnity* broken = entity("spine/role/missing.json");
    EXPECT_EQ(broken->getSkeleton(), nullptr);
}

TEST_F(EntityTest, FreezesNestUntilTheLastHolderLetsGo) {
    QMEnity* e = entity();
    engine::SkeletonAnimation* skeleton = e->getSkeleton();
    ASSERT_NE(skeleton, nullptr);
    engine::TrackEntry* idle = skeleton->setAnimation(0, "idle", true);
    frames(6);
    const float before = idle->getTrackTime();
    EXPECT_GT(before, 0.0f);

    // Thawing what was never frozen changes nothing, and does not bank a thaw.
    e->unfreeze();
    EXPECT_EQ(e->getFreezeCount(), 0);

    // Nested time stops may all hold one entity.
    e->freeze();
    e->freeze();
    e->freeze();
    EXPECT_EQ(programOf(skeleton), shader(VornShaderManager::Shader::Grey));
    frames(6);
    EXPECT_FLOAT_EQ(idle->getTrackTime(), before);

    e->unfreeze();
    e->unfreeze();
    EXPECT_TRUE(e->isFrozen());
    EXPECT_EQ(programOf(skeleton), shader(VornShaderManager::Shader::Grey));
    frames(6);
    EXPECT_FLOAT_EQ(idle->getTrackTime(), before);

    e->unfreeze();
    EXPECT_FALSE(e->isFrozen());
    EXPECT_EQ(programOf(skeleton), shader(VornShaderManager::Shader::Default));
    frames(6);
    EXPECT_GT(idle->getTrackTime(), before);
}

TEST_F(EntityTest, RemovedPartsAreForgottenAndCollidersOutliveTheirEntitySafely) {
    QMEnity* e = entity();
    QMCollider* box = e->addCollider(ColliderGroup::HeroBody, engine::Size(10, 10), engine::Vec2(0.5f, 0.5f));
    engine::RefPtr<QMCollider> keptBox(box);
    e->getSkeleton()->setAnimation(0, "idle", true);
    e->playFleshEffect();
    ASSERT_TRUE(e->isFlashing());

    e->removeChild(e->getSkeleton());
    EXPECT_EQ(e->getSkeleton(), nullptr);
    EXPECT_FALSE(e->isFlashing()); // the flash reads the skeleton; it ends with it
    e->removeChild(box);
    EXPECT_TRUE(e->getColliders().empty());
    EXPECT_EQ(box->getListener(), nullptr);
    EXPECT_TRUE(box->isRemoved());
    // Looks and moves still work on what is left.
    e->freeze();
    e->unfreeze();
    e->setPosition(5, 5);
    frames(3);

    // A collider kept past its entity never calls back into it.
    QMEnity* other = entity();
    engine::RefPtr<QMCollider> orphan(
        other->addCollider(ColliderGroup::EnemyBody, engine::Size(10, 10), engine::Vec2(0.5f, 0.5f)));
    other->removeFromParent();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(orphan->getListener(), nullptr);
}

TEST_F(EntityTest, MirrorFlagsCombine) {
    QMEnity* e = entity("spine/role/unit.json", true);
    engine::SkeletonAnimation* skeleton = e->getSkeleton();
    EXPECT_TRUE(skeleton->getFlipX());
    e->setFlipX(false);
    EXPECT_FALSE(skeleton->getFlipX());
    e->setDirect(true);
    EXPECT_TRUE(skeleton->getFlipX());
    e->setFlipX(true);
    EXPECT_TRUE(skeleton->getFlipX());
    // setDirect only acts on a change; with both flags set the mirror cancels out.
    e->setDirect(true);
    EXPECT_TRUE(skeleton->getFlipX());
    e->setDirect(false);
    EXPECT_TRUE(skeleton->getFlipX());
}

TEST_F(EntityTest, DestroyMarksTheEntityAndItsBoxes) {
    QMEnity* e = entity("");
    QMCollider* body = e->addCollider(ColliderGroup::HeroBody, engine::Size(10, 10), engine::Vec2(0.5f, 0.5f));
    QMCollider* feet = e->addCollider(ColliderGroup::HeroBody, engine::Size(10, 4), engine::Vec2(0.5f, 0.0f));
    EXPECT_EQ(body->getParent(), e);
    e->destroy();
    EXPECT_TRUE(e->isDestroyed());
    EXPECT_TRUE(body->isRemoved());
    EXPECT_TRUE(feet->isRemoved());
    QMColliderManager::getInstance()->ClearCollider();
    EXPECT_TRUE(QMColliderManager::getInstance()->getLayers().at(ColliderGroup::HeroBody).empty());
}

TEST_F(EntityTest, HitFlashNeedsAPlayingSkeleton) {
    QMEnity* e = entity();
    e->playFleshEffect();
    EXPECT_FALSE(e->isFlashing());
    EXPECT_EQ(e->getChildrenCount(), 1u);
}

TEST_F(EntityTest, HitFlashRunsItsCourseAndCleansUp) {
    QMEnity* e = entity();
    engine::SkeletonAnimation* skeleton = e->getSkeleton();
    skeleton->setAnimation(0, "idle", true);
    e->setFlipX(true);
    e->playFleshEffect();
    ASSERT_TRUE(e->isFlashing());
    EXPECT_EQ(programOf(skeleton), shader(VornShaderManager::Shader::MixColor));
    // Skeleton, flash texture and the burst.
    EXPECT_EQ(e->getChildrenCount(), 3u);

    engine::RenderTexture* flash = nullptr;
    for (engine::Node* child : e->getChildren())
        if (auto* rt = dynamic_cast<engine::RenderTexture*>(child)) flash = rt;
    ASSERT_NE(flash, nullptr);
    EXPECT_FLOAT_EQ(flash->getSprite()->getScale(), 3.0f);
    EXPECT_EQ(flash->getSprite()->getPosition(), engine::Vec2(0, 120));
    ASSERT_EQ(flash->getChildrenCount(), 1u);
    auto* blur = dynamic_cast<engine::RenderTexture*>(flash->getChildren()[0]);
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(programOf(blur->getSprite()), shader(VornShaderManager::Shader::BlurWhite));
    ASSERT_EQ(blur->getChildrenCount(), 1u);
    auto* copy = dynamic_cast<engine::SkeletonAnimation*>(blur->getChildren()[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getCurrent(0)->getAnimationName(), "idle");
    EXPECT_TRUE(copy->getFlipX());

    // A second hit restarts the flash without leaving the first one's textures behind.
    frames(10);
    e->playFleshEffect();
    EXPECT_EQ(e->getChildrenCount(), 4u);

    // Half-faded: the texture still shows; by 76 frames (float steps may need one more
    // than the 75 of the exact sum) the flash is over and the skeleton draws plainly.
    frames(40);
    EXPECT_TRUE(e->isFlashing());
    EXPECT_EQ(programOf(skeleton), shader(VornShaderManager::Shader::MixColor));
    frames(36);
    EXPECT_FALSE(e->isFlashing());
    EXPECT_FALSE(e->isScheduled(QMEnity::kFlashUpdateKey));
    EXPECT_EQ(programOf(skeleton), shader(VornShaderManager::Shader::Default));
    // Only the skeleton is left: both bursts removed themselves when they completed.
    EXPECT_EQ(e->getChildrenCount(), 1u);
}
