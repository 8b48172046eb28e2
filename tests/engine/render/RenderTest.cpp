/*
 * Turns fixture shaders into programs, sets values against their declared uniforms, and records
 * draw commands without a screen. The Programs tests follow one path: a shader name is looked up
 * on the fixture search path, the program lists its uniforms, and a state accepts or refuses
 * values by name and type. Refusals are checked through both the returned value and the captured
 * log. The renderer test needs no fixture and drives a single frame by hand.
 */
#include "support/ProcessState.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"

#include <gtest/gtest.h>

namespace {

class Programs : public ::testing::Test {
protected:
    // The reset comes first, so the search path set after it is the one the test runs with.
    void SetUp() override {
        enginetest::resetProcessState();
        engine::FileUtils::getInstance()->setSearchPaths({QM_TESTS_DIR "/engine/render/fixtures"});
    }
    void TearDown() override { enginetest::resetProcessState(); }
};

TEST_F(Programs, UniformDeclarationsAreFoundWithTypesAndCommentsIgnored) {
    engine::RefPtr<engine::Program> mix = engine::Program::createWithStandardVertex("shader/mixColor.fsh");
    ASSERT_TRUE(mix);
    ASSERT_NE(mix->findUniform("mixColor"), nullptr);
    EXPECT_EQ(mix->findUniform("mixColor")->type, engine::UniformType::Vec4);
    EXPECT_EQ(mix->findUniform("notThis"), nullptr);
    EXPECT_EQ(mix->findUniform("norThis"), nullptr);

    engine::RefPtr<engine::Program> blur = engine::Program::createWithStandardVertex("shader/blurWhite.fsh");
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->findUniform("blurRadius")->type, engine::UniformType::Float);
    EXPECT_EQ(blur->findUniform("sampleNum")->type, engine::UniformType::Float) << "two names in one declaration";
    EXPECT_EQ(blur->findUniform("u_texture")->type, engine::UniformType::Sampler2D);
    EXPECT_EQ(blur->findUniform("offsets")->arraySize, 4);
}

TEST_F(Programs, StateChecksNamesAndTypes) {
    engine::RefPtr<engine::Program> mix = engine::Program::createWithStandardVertex("shader/mixColor.fsh");
    engine::RefPtr<engine::ProgramState> state = engine::ProgramState::create(mix.get());
    // Capturing starts before the setters run, because the refusal of blurRadius is read back from
    // the log.
    engine::LogCapture log;
    EXPECT_TRUE(state->setUniformVec4("mixColor", 1, 1, 1, 0.5f));
    // The name exists but was declared as a Vec4, so a float is refused.
    EXPECT_FALSE(state->setUniformFloat("mixColor", 1.0f));
    EXPECT_FALSE(state->setUniformFloat("blurRadius", 2.0f));
    EXPECT_TRUE(log.contains("no uniform \"blurRadius\""));
    ASSERT_NE(state->getUniform("mixColor"), nullptr);
    EXPECT_FLOAT_EQ(state->getUniform("mixColor")->v[3], 0.5f);
    // Neither refused call leaves an entry behind: three sets, one stored value.
    EXPECT_EQ(state->getUniformValues().size(), 1u);
}

TEST_F(Programs, CacheHoldsTheStandardProgramsAndMissingFilesFail) {
    auto* cache = engine::ProgramCache::getInstance();
    engine::Program* plain = cache->getProgram(engine::ProgramCache::kPositionTextureColorNoMVP);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->findUniform("u_texture"), nullptr);
    // The matrix uniform tells the two standard programs apart: this one must lack it, the next
    // must have it.
    EXPECT_EQ(plain->findUniform("u_MVPMatrix"), nullptr);
    EXPECT_NE(cache->getProgram(engine::ProgramCache::kPositionTextureColor)->findUniform("u_MVPMatrix"), nullptr);
    EXPECT_EQ(cache->getProgram("grey"), nullptr);

    engine::LogCapture log;
    EXPECT_EQ(engine::Program::createWithStandardVertex("shader/none.fsh"), nullptr);
    EXPECT_TRUE(log.contains("can not read shader \"shader/none.fsh\""));
    EXPECT_EQ(engine::Program::createWithSources("", "x"), nullptr);
}

TEST(HeadlessRenderer, KeepsTheLastFrameAndSeparatesTargets) {
    engine::HeadlessRenderer r;
    r.beginFrame();
    r.submit({.nodeName = "a", .kind = "sprite"});
    // Between push and pop, commands go to target 7 and stay out of the frame, so the frame holds
    // "a" and "b" and the target holds one command.
    r.pushTarget(7);
    r.submit({.nodeName = "captured"});
    r.popTarget();
    r.submit({.nodeName = "b"});
    r.endFrame();
    ASSERT_EQ(r.lastFrame().size(), 2u);
    EXPECT_EQ(r.lastFrame()[1].nodeName, "b");
    ASSERT_EQ(r.targetCommands(7).size(), 1u);
    EXPECT_EQ(r.targetCommands(7)[0].target, 7);
    EXPECT_NE(r.findInLastFrame("a"), nullptr);
    EXPECT_EQ(r.findInLastFrame("captured"), nullptr);

    engine::LogCapture log;
    // The one push is already matched, so this extra pop finds nothing to leave and must log.
    r.popTarget();
    EXPECT_TRUE(log.contains("popTarget without"));
}

} // namespace
