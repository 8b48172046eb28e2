#pragma once
// A sprite drawn with the one-pass blur of "shader/Blur.fsh".
//
//   auto* picture = SpriteBlur::create("pic/ui/bg.png");
//   picture->setBlurRadius(6.0f);
//
// The program and its uniforms ("resolution", the texture's size in pixels;
// "blurRadius"; "sampleNum") are installed again whenever the renderer is
// recreated (the custom event kRendererRecreatedEvent), with the radius and
// sample number set last. When the shader file cannot be read the sprite
// draws plainly (logged). Main thread only.

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

#include <string>

class SpriteBlur : public engine::Sprite {
public:
    // The custom event a host raises once its renderer has been recreated and
    // every program has to be installed again.
    static constexpr const char* kRendererRecreatedEvent = engine::kEventRendererRecreated;
    static constexpr const char* kShaderFile = "shader/Blur.fsh";
    static constexpr float kDefaultSampleNum = 7.0f;

    // Null when the sprite cannot be initialised.
    static SpriteBlur* create(const std::string& file);
    static SpriteBlur* createWithTexture(engine::Texture2D* texture);

    bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) override;

    void setBlurRadius(float radius);
    void setBlurSampleNum(float sampleNum);
    float getBlurRadius() const { return blurRadius_; }
    float getBlurSampleNum() const { return sampleNum_; }

private:
    void initProgram();

    float blurRadius_ = 0.0f;
    float sampleNum_ = kDefaultSampleNum;
    bool listening_ = false;
};
