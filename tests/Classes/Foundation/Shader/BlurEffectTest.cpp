/*
 * Drives a full-screen blur through opening, staying open and closing, and checks its progress,
 * resolution level, textures and draw commands frame by frame. The fixture puts a picture under a
 * target node and a blur above it; a test opens or closes the blur, steps frames, then reads what
 * the renderer recorded for each render texture and for the screen. Flush counts show whether the
 * blur still redraws or has come to rest. A frame counts as 1/60 s unless the director's time
 * scale is changed, and the expected frame numbers rest on that.
 */
#include "Classes/Foundation/Shader/BlurEffect.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "ShaderFixture.h"
#include "engine/app/Scheduler.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Shader = VornShaderManager::Shader;

// A screen (a node holding one picture) with a blur effect above it.
class Blur : public shadertest::ShaderFixture {
protected:
    // The target is a node of its own, beside the effect and not above it in the tree. The effect
    // hides its target while the blur shows, so targeting the scene would hide the effect as well.
    void SetUp() override {
        ShaderFixture::SetUp();
        screen = engine::Node::create();
        screen->setName("screen");
        auto* picture = engine::Sprite::create("pic/ui/dialog_panel.png");
        picture->setName("screenPicture");
        screen->addChild(picture);
        scene->addChild(screen);
        effect = BlurEffect::create();
        effect->setTargetNode(screen);
        scene->addChild(effect, 1);
        frames(1);
    }

    // The renderer's counter is a running total, so the work of these n frames is the difference
    // between two readings. A result of 0 means that nothing was rendered into a texture.
    int flushesDuring(unsigned n) {
        const int before = renderer.flushes();
        frames(n);
        return renderer.flushes() - before;
    }
    // Frames until the effect is neither opening nor closing (at most `limit`).
    unsigned framesUntilIdle(unsigned limit = 600) {
        // The limit turns an effect that never settles into a large return value, which fails the
        // caller's check instead of hanging the run.
        unsigned n = 0;
        while ((effect->isOpening() || effect->isClosing()) && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    // Returns a reference to the renderer's own list. A test that compares across later frames has
    // to copy it first.
    const std::vector<engine::DrawCommand>& drawnInto(engine::RenderTexture* texture) const {
        return renderer.targetCommands(texture->getTargetId());
    }
    // Reads the first component only. A uniform that was not set gives NAN, which compares false
    // with every number, so the caller's check fails rather than passing on a default.
    static float uniform(const engine::DrawCommand& command, const std::string& name) {
        auto it = command.uniforms.find(name);
        return it == command.uniforms.end() ? NAN : it->second.v[0];
    }

    engine::Node* screen = nullptr;
    BlurEffect* effect = nullptr;
};

TEST_F(Blur, OpeningGrowsAtHalfThenQuarterResolutionAndLastsOneDuration) {
    effect->open(0.3f);
    ASSERT_NE(effect->getCaptureTexture(), nullptr);
    EXPECT_EQ(effect->getCaptureTexture()->getPixelsWide(), 1280);
    EXPECT_EQ(effect->getCaptureTexture()->getPixelsHigh(), 720);
    EXPECT_TRUE(effect->getCaptureTexture()->hasDepthStencil());
    EXPECT_EQ(effect->getOutputTexture()->getPixelsWide(), 640);
    EXPECT_EQ(effect->getBlurTextureA()->getPixelsHigh(), 360);

    // 0.3 / 2.2 s is eight frames and a bit: the ninth changes the level.
    unsigned frame = 0;
    while (effect->getLevel() == 2 && frame < 60) {
        frames(1);
        ++frame;
    }
    EXPECT_EQ(frame, 9u);
    // Nine frames are 0.15 s, and at 2.2 per duration that is 0.15 * 2.2 / 0.3 = 1.1. The step to
    // quarter resolution takes 0.6 off, so progress goes on from 0.5 and not from zero.
    EXPECT_NEAR(effect->getProgress(), 1.1f - 0.6f, 1e-4);
    EXPECT_EQ(effect->getBlurTextureB()->getPixelsWide(), 320);
    EXPECT_EQ(effect->getOutputTexture()->getPixelsHigh(), 180);
    // The smaller output is stretched back over the screen: 320 * 4 = 1280.
    EXPECT_FLOAT_EQ(effect->getOutputTexture()->getSprite()->getScale(), 4.0f);

    // The remaining 0.5 at 1.1 per duration takes about 0.136 s, nine more frames. Together with
    // the first nine that is 18 frames, or 0.3 s.
    EXPECT_EQ(frame + framesUntilIdle(), 18u);
    EXPECT_FLOAT_EQ(effect->getProgress(), 1.0f);
    EXPECT_EQ(effect->getPasses(), 3);
    // Keep live 1: the open blur keeps following the target.
    EXPECT_TRUE(director->getScheduler()->isUpdateScheduled(effect));
    // A live blur costs the same as an opening frame: one capture and three passes make 4 flushes,
    // twice.
    EXPECT_EQ(flushesDuring(2), 8);
}

TEST_F(Blur, OneFrameDrawsTheTargetThroughTheCaptureAndEveryPassIntoTheOutput) {
    effect->open(0.3f);
    // One opening frame: 1 + 3 passes, each ending with a flush.
    EXPECT_EQ(flushesDuring(1), 4);
    const float progress = effect->getProgress();

    ASSERT_EQ(drawnInto(effect->getCaptureTexture()).size(), 1u);
    // The picture goes into the capture although its parent is hidden from the screen. The two
    // checks belong together: drawn once off screen, not at all on screen.
    EXPECT_EQ(drawnInto(effect->getCaptureTexture())[0].nodeName, "screenPicture");
    EXPECT_EQ(screen->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(drawn("screenPicture"), nullptr);

    // Draw commands name their source by texture path, so the paths of A and B tell which texture
    // each pass read. B was filled from A, and both A and the output from B, so a pass does not
    // read the texture it writes.
    const std::string a = effect->getBlurTextureA()->getTexture()->getPath();
    const std::string b = effect->getBlurTextureB()->getTexture()->getPath();
    const auto& intoB = drawnInto(effect->getBlurTextureB());
    ASSERT_EQ(intoB.size(), 1u);
    EXPECT_EQ(intoB[0].texture, a);
    EXPECT_EQ(intoB[0].program, program(Shader::BlurV));
    // The sampling distance is level * progress / screen pixels. At level 2 and full progress that
    // is 2 / 720, one pixel of the 360 high texture; the horizontal pass uses the width in the
    // same way.
    EXPECT_FLOAT_EQ(uniform(intoB[0], "distance"), 2 * progress / 720);
    const auto& intoOutput = drawnInto(effect->getOutputTexture());
    ASSERT_EQ(intoOutput.size(), 1u);
    EXPECT_EQ(intoOutput[0].texture, b);
    EXPECT_EQ(intoOutput[0].program, program(Shader::BlurH));
    EXPECT_FLOAT_EQ(uniform(intoOutput[0], "distance"), 2 * progress / 1280);
    const auto& intoA = drawnInto(effect->getBlurTextureA());
    ASSERT_EQ(intoA.size(), 1u);
    EXPECT_EQ(intoA[0].texture, b);

    const engine::RenderTexture* capture = effect->getCaptureTexture();
    EXPECT_EQ(capture->getSprite()->getProgram(), program(Shader::DownSample));
    const engine::UniformValue* texel = capture->getSprite()->getProgramState()->getUniform("texelSize");
    ASSERT_NE(texel, nullptr);
    EXPECT_FLOAT_EQ(texel->v[0], 2.0f / 1280);
    EXPECT_FLOAT_EQ(texel->v[1], 2.0f / 720);

    // On screen only the output shows, filling the design size.
    std::vector<std::string> onScreen;
    for (const auto& c : renderer.lastFrame()) onScreen.push_back(c.texture);
    const std::string output = effect->getOutputTexture()->getTexture()->getPath();
    EXPECT_EQ(onScreen, std::vector<std::string>{output});
    const engine::DrawCommand& shown = renderer.lastFrame().back();
    // Corners 0 and 2 are opposite ones, so together they prove that the quad covers 1280 by 720.
    EXPECT_NEAR(shown.quad[0].x, 0, 1e-3);
    EXPECT_NEAR(shown.quad[0].y, 0, 1e-3);
    EXPECT_NEAR(shown.quad[2].x, 1280, 1e-3);
    EXPECT_NEAR(shown.quad[2].y, 720, 1e-3);
}

TEST_F(Blur, KeepLiveOtherThanOneFreezesTheLastOpeningFrame) {
    effect->setKeepLive(2);
    effect->open(0.3f);
    framesUntilIdle();
    // A copy, so that the comparison after thirty more frames is made against the old values and
    // not against the same list.
    const auto frozen = drawnInto(effect->getOutputTexture());
    ASSERT_EQ(frozen.size(), 1u);

    EXPECT_EQ(flushesDuring(30), 0);
    EXPECT_EQ(drawnInto(effect->getOutputTexture()).size(), 1u);
    EXPECT_EQ(drawnInto(effect->getOutputTexture())[0].uniforms, frozen[0].uniforms);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(drawn("screenPicture"), nullptr);
    // The target stays hidden, so the frozen output has to remain on screen, or the player would
    // see nothing.
    EXPECT_NE(renderer.lastFrame().size(), 0u);
}

TEST_F(Blur, ClosingAfterTheOpeningRunsBackToHalfResolutionAndShowsTheTargetAtScaleOne) {
    effect->open(0.3f);
    framesUntilIdle();
    // Any scale but 1 will do. It makes the later check meaningful, since the end of the closing
    // has to set the scale back itself.
    screen->setScale(0.9f);

    effect->close(0.3f);
    EXPECT_FLOAT_EQ(effect->getProgress(), 1.0f);
    EXPECT_EQ(effect->getLevel(), 4);
    // The per-frame update that keeps an open blur live is off from here, yet the closing still
    // advances with each frame.
    EXPECT_FALSE(director->getScheduler()->isUpdateScheduled(effect));
    unsigned frame = 0;
    while (effect->getLevel() == 4 && frame < 60) {
        frames(1);
        ++frame;
    }
    // From 1 down to 0.4 at 1.1 per duration: 0.1636 s, ten frames.
    EXPECT_EQ(frame, 10u);
    EXPECT_EQ(effect->getOutputTexture()->getPixelsWide(), 640);
    EXPECT_FALSE(screen->isVisible());

    framesUntilIdle();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FLOAT_EQ(screen->getScale(), 1.0f);
    EXPECT_EQ(flushesDuring(5), 0);
    EXPECT_NE(drawn("screenPicture"), nullptr);
}

TEST_F(Blur, CloseNowDuringTheOpeningStopsEverythingAndShowsTheTarget) {
    effect->open(0.3f);
    // Twelve frames lie past the change of level at the ninth and before the end at the 18th, so
    // the opening is cut off at quarter resolution.
    frames(12);
    ASSERT_EQ(effect->getLevel(), 4);
    screen->setScale(1.2f);

    effect->closeNow();
    // No frame is stepped in between: the state, the level and the target are all put back inside
    // closeNow itself.
    EXPECT_FALSE(effect->isOpening());
    EXPECT_EQ(effect->getLevel(), 2);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FLOAT_EQ(screen->getScale(), 1.0f);
    EXPECT_EQ(flushesDuring(10), 0);
    EXPECT_NE(drawn("screenPicture"), nullptr);
}

// A zero duration or a frame much longer than usual must still end the
// opening, at full blur and no further.
struct OddTiming {
    const char* what;
    float duration;
    // Multiplies the time of a frame. At 20, a frame of 1/60 s counts as a third of a second,
    // longer than the whole 0.3 s opening.
    float timeScale;
};

class BlurTiming : public Blur, public ::testing::WithParamInterface<OddTiming> {};

TEST_P(BlurTiming, TheOpeningEndsWithinAFewFramesAtFullBlur) {
    director->setTimeScale(GetParam().timeScale);
    effect->setKeepLive(2);
    effect->open(GetParam().duration);
    // The small limit keeps a stuck opening short: it would return 10 and fail the bound of 3.
    EXPECT_LE(framesUntilIdle(10), 3u);
    EXPECT_FLOAT_EQ(effect->getProgress(), 1.0f);
    EXPECT_EQ(effect->getLevel(), 4);
    const auto& shown = drawnInto(effect->getOutputTexture());
    ASSERT_EQ(shown.size(), 1u);
    // At level 4 and progress 1 the distance is 4 / 1280. A larger value would mean that the last
    // frame was drawn before progress was held at 1.
    EXPECT_LE(uniform(shown[0], "distance"), 4.0f / 1280);
    EXPECT_EQ(flushesDuring(3), 0);

    effect->close(GetParam().duration);
    EXPECT_LE(framesUntilIdle(10), 4u);
    EXPECT_TRUE(screen->isVisible());
    // The same guard for the other end: a long closing frame must not take progress, and with it
    // the distance, below zero.
    EXPECT_GE(uniform(drawnInto(effect->getOutputTexture())[0], "distance"), 0.0f);
}

// The case's text becomes part of the test name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Blur, BlurTiming,
                         ::testing::Values(OddTiming{"ZeroDuration", 0.0f, 1.0f}, OddTiming{"LongFrames", 0.3f, 20.0f}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
