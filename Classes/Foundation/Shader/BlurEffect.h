#pragma once
// A layer that shows a blurred live copy of another node, growing the blur in
// over an opening and taking it back over a closing. The modal layer base puts
// one behind a dialog that asks for a blurred background.
//
//   auto* blur = BlurEffect::create();
//   dialog->addChild(blur, -2);
//   blur->setTargetNode(screenRoot);
//   blur->open(0.3f);       // ... later
//   blur->close(0.25f);     // or closeNow() to drop it at once
//
// Each rendered frame draws the target into a 1280 x 720 capture, reduces it
// to a half (level 2) or a quarter (level 4) of that, runs separable vertical
// and horizontal passes between two reduced textures, and shows the result
// scaled back to the design size. While the effect has rendered and not yet
// closed, the target is hidden and only seen through the effect.
//
// The opening grows the blur at level 2 for duration / 2.2 s, then goes on at
// level 4 from progress 0.4 for 0.6 * duration / 1.1 s. Once open, keep live 1
// renders every frame; any other value keeps the last frame of the opening.
// The closing runs the same road backwards and shows the target again at
// scale 1. A duration of 0 or less opens or closes within a step.
//
// The target is not owned: it must outlive the effect's last close. Main
// thread only.

#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"

class BlurEffect : public engine::Layer {
public:
    static constexpr int kCaptureWidth = 1280;
    static constexpr int kCaptureHeight = 720;
    static constexpr int kInitialPasses = 3;

    static BlurEffect* create();
    bool init() override;

    void setTargetNode(engine::Node* node) { target_ = node; }
    engine::Node* getTargetNode() const { return target_; }
    void setKeepLive(int keepLive) { keepLive_ = keepLive; }
    int getKeepLive() const { return keepLive_; }

    void open(float duration);
    void close(float duration);
    void closeNow();
    // Renders one blurred frame; also the per-frame update of a live blur.
    void update(float dt) override;

    int getLevel() const { return level_; }
    float getProgress() const { return progress_; }
    int getPasses() const { return passes_; }
    float getDuration() const { return duration_; }
    bool isOpening() const;
    bool isClosing() const;

    engine::RenderTexture* getCaptureTexture() const { return capture_; }
    engine::RenderTexture* getBlurTextureA() const { return blurA_; }
    engine::RenderTexture* getBlurTextureB() const { return blurB_; }
    engine::RenderTexture* getOutputTexture() const { return output_; }

private:
    void createRenderTexture(int level);
    void openStep(float dt);
    void closeStep(float dt);
    void finishOpening();
    // How far one frame of dt moves the progress at `perDuration` units per
    // duration.
    float advance(float dt, float perDuration) const;
    void drawInto(engine::RenderTexture* destination, engine::RenderTexture* source);

    engine::Node* target_ = nullptr;
    engine::RenderTexture* capture_ = nullptr; // children of the effect
    engine::RenderTexture* blurA_ = nullptr;
    engine::RenderTexture* blurB_ = nullptr;
    engine::RenderTexture* output_ = nullptr;
    int level_ = 2;
    float progress_ = 0.0f;
    int passes_ = kInitialPasses;
    float duration_ = 0.0f;
    int keepLive_ = 1;
};
