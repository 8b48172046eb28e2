/*
 * Checks a sprite that blurs itself through its own fragment shader, by reading the uniforms in
 * its program state and in the draw commands. Setters write the values, a frame carries them into
 * a command, and a renderer-recreated event makes the sprite build new state that must carry the
 * same values. A null texture yields no sprite.
 */
#include "Classes/Foundation/Shader/SpriteBlur.h"
#include "ShaderFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class BlurredSprite : public shadertest::ShaderFixture {
protected:
    // Reads the sprite's state directly, so a value can be checked without drawing a frame. An
    // unknown name gives NAN, which fails any comparison.
    static float uniform(const SpriteBlur* sprite, const std::string& name, int component = 0) {
        const engine::UniformValue* value = sprite->getProgramState()->getUniform(name);
        return value ? value->v[static_cast<size_t>(component)] : NAN;
    }
};

TEST_F(BlurredSprite, DrawsWithTheBlurProgramSizedToItsTexture) {
    SpriteBlur* sprite = SpriteBlur::create("pic/ui/dialog_panel.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setName("blurred");
    scene->addChild(sprite);
    frames(1);

    ASSERT_NE(drawn("blurred"), nullptr);
    EXPECT_EQ(drawn("blurred")->program, sprite->getProgram());
    EXPECT_EQ(sprite->getProgram()->getFragmentSource(),
              engine::FileUtils::getInstance()->getStringFromFile(SpriteBlur::kShaderFile));
    EXPECT_FLOAT_EQ(uniform(sprite, "resolution", 0), float(sprite->getTexture()->getPixelsWide()));
    EXPECT_FLOAT_EQ(uniform(sprite, "resolution", 1), float(sprite->getTexture()->getPixelsHigh()));
    EXPECT_FLOAT_EQ(uniform(sprite, "blurRadius"), 0.0f);
    EXPECT_FLOAT_EQ(uniform(sprite, "sampleNum"), 7.0f);

    sprite->setBlurRadius(6.0f);
    sprite->setBlurSampleNum(5.0f);
    // The new values have to reach a draw command, not just the state, hence another frame.
    frames(1);
    EXPECT_FLOAT_EQ(drawn("blurred")->uniforms.at("blurRadius").v[0], 6.0f);
    EXPECT_FLOAT_EQ(drawn("blurred")->uniforms.at("sampleNum").v[0], 5.0f);
}

TEST_F(BlurredSprite, ARecreatedRendererGetsAFreshProgramWithTheValuesSetBefore) {
    SpriteBlur* sprite = SpriteBlur::createWithTexture(engine::Sprite::create("pic/ui/toast.png")->getTexture());
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    frames(1);
    sprite->setBlurRadius(3.0f);
    sprite->setBlurSampleNum(5.0f);
    // Kept for its address only; it is not read through after the event.
    const engine::ProgramState* before = sprite->getProgramState();

    director->getEventDispatcher()->dispatchCustomEvent(SpriteBlur::kRendererRecreatedEvent);

    EXPECT_NE(sprite->getProgramState(), before);
    EXPECT_FLOAT_EQ(uniform(sprite, "blurRadius"), 3.0f);
    EXPECT_FLOAT_EQ(uniform(sprite, "sampleNum"), 5.0f);
    // The test never sets the resolution, so a value above zero shows that the sprite worked it
    // out again from its texture.
    EXPECT_GT(uniform(sprite, "resolution", 0), 0.0f);
}

TEST_F(BlurredSprite, NoTextureMakesNoSprite) { EXPECT_EQ(SpriteBlur::createWithTexture(nullptr), nullptr); }

} // namespace
