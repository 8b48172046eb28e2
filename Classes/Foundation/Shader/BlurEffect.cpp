/*
 * Draws a target node into off-screen textures, blurs that copy and shows it, with the strength
 * driven by one progress value. open and close each schedule a step function that moves progress_,
 * switches level_ between 2 and 4 on the way and calls update to render. update takes the shader
 * distances from both values, so createRenderTexture must have run for the same level first. A
 * render leaves the target hidden; the last branch of closeStep and closeNow show it again.
 */
#include "Classes/Foundation/Shader/BlurEffect.h"

#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "engine/app/Director.h"
#include "engine/base/AffineTransform.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace {

// Each step has its own key, which lets isOpening and isClosing ask the scheduler instead of
// keeping flags.
constexpr const char* kOpenStepKey = "BlurEffect::openStep";
constexpr const char* kCloseStepKey = "BlurEffect::closeStep";
// Progress per duration at level 2 and at level 4, and the progress given up
// when the level changes (so the two halves join without a jump in blur).
constexpr float kHalfRate = 2.2f;
constexpr float kQuarterRate = 1.1f;
constexpr float kLevelShift = 0.6f;
// Equals 1 - kLevelShift, the progress at which an opening that lands exactly on 1 enters level 4.
// The closing leaves level 4 there, so change the two together.
constexpr float kQuarterFloor = 0.4f;

engine::Renderer* renderer() { return engine::Director::getInstance()->getRenderer(); }

void setDistance(engine::RenderTexture* texture, float distance) {
    if (engine::ProgramState* state = texture->getSprite()->getProgramState()) {
        state->setUniformFloat("distance", distance);
    }
}

void placeAtOrigin(engine::Node* node) {
    node->setAnchorPoint(engine::Vec2(0, 0));
    node->setPosition(0, 0);
}

} // namespace

BlurEffect* BlurEffect::create() { return engine::makeAutoreleased<BlurEffect>(); }

bool BlurEffect::init() {
    if (!Layer::init()) return false;
    level_ = 2;
    progress_ = 0.0f;
    passes_ = kInitialPasses;
    return true;
}

bool BlurEffect::isOpening() const { return isScheduled(kOpenStepKey); }
bool BlurEffect::isClosing() const { return isScheduled(kCloseStepKey); }

void BlurEffect::open(float duration) {
    duration_ = duration;
    progress_ = 0.0f;
    level_ = 2;
    // Needs level_ and progress_ set first, since the texture sizes and starting distances come
    // from them.
    createRenderTexture(level_);
    unscheduleAllCallbacks();
    schedule([this](float dt) { openStep(dt); }, kOpenStepKey);
}

void BlurEffect::close(float duration) {
    duration_ = duration;
    // Starts from full progress even if the opening was cut short. level_ stays as it is, so a
    // close during the level 2 half fades at level 2 only.
    progress_ = 1.0f;
    unscheduleAllCallbacks();
    schedule([this](float dt) { closeStep(dt); }, kCloseStepKey);
}

void BlurEffect::closeNow() {
    level_ = 2;
    if (target_) {
        target_->setScale(1.0f);
        target_->setVisible(true);
    }
    unscheduleAllCallbacks();
}

// For example, a frame of 1/60 s at duration 0.3 and rate 2.2 gives about 0.122, so the ninth
// opening step passes 1.
float BlurEffect::advance(float dt, float perDuration) const {
    // A zero duration would make the step infinite; it means "at once".
    return duration_ > 0.0f ? dt * perDuration / duration_ : 1.0f;
}

void BlurEffect::openStep(float dt) {
    if (level_ == 2) {
        progress_ += advance(dt, kHalfRate);
        if (progress_ >= 1.0f) {
            // A long frame can carry the progress far past 1; the quarter
            // half starts no further than full blur.
            progress_ = std::min(progress_ - kLevelShift, 1.0f);
            level_ = 4;
            createRenderTexture(level_);
        }
        update(dt);
        return;
    }
    // The progress can already be 1 after a clamped long frame. That frame was drawn at full blur,
    // so this step only finishes.
    if (progress_ < 1.0f) progress_ += advance(dt, kQuarterRate);
    if (progress_ >= 1.0f) {
        finishOpening();
        return;
    }
    update(dt);
}

void BlurEffect::finishOpening() {
    progress_ = 1.0f;
    unschedule(kOpenStepKey);
    // keepLive_ is read only here, so a later change waits for the end of the next opening.
    if (keepLive_ == 1) scheduleUpdate();
}

void BlurEffect::closeStep(float dt) {
    if (progress_ > 0.0f && level_ == 4) {
        progress_ -= advance(dt, kQuarterRate);
        if (progress_ <= kQuarterFloor) {
            // A progress of 0.39 becomes 0.99 at level 2. The floor of 0 catches a step so long
            // that the sum is still negative.
            progress_ = std::max(progress_ + kLevelShift, 0.0f);
            level_ = 2;
            createRenderTexture(level_);
        }
        update(dt);
        return;
    }
    if (progress_ > 0.0f && level_ == 2) {
        progress_ = std::max(progress_ - advance(dt, kHalfRate), 0.0f);
        update(dt);
        return;
    }
    // Reached on the step after the progress hit 0, once the unblurred frame has been drawn. From
    // level 4 with a zero duration the progress goes 1, 0.6, 0, and the third step gets here.
    if (target_) {
        target_->setScale(1.0f);
        target_->setVisible(true);
    }
    unscheduleAllCallbacks();
}

void BlurEffect::createRenderTexture(int level) {
    for (engine::RenderTexture* old : {capture_, blurA_, blurB_, output_}) {
        if (old) removeChild(old);
    }
    const int width = kCaptureWidth / level;
    const int height = kCaptureHeight / level;
    const float l = static_cast<float>(level);
    auto* shaders = VornShaderManager::getInstance();

    capture_ =
        engine::RenderTexture::create(kCaptureWidth, kCaptureHeight, engine::Texture2D::PixelFormat::RGBA8888, true);
    blurA_ = engine::RenderTexture::create(width, height);
    blurB_ = engine::RenderTexture::create(width, height);
    output_ = engine::RenderTexture::create(width, height);
    for (engine::RenderTexture* texture : {capture_, blurA_, blurB_, output_}) addChild(texture);

    engine::Sprite* captured = capture_->getSprite();
    placeAtOrigin(captured);
    // The capture keeps its full size and shrinks as it is drawn: at level 4 a scale of 1/4 gives
    // 320 x 180, the size of the reduced textures.
    captured->setScale(1.0f / l);
    captured->setProgram(shaders->getProgram(VornShaderManager::Shader::DownSample));
    captured->getProgramState()->setUniformVec2("texelSize", engine::Vec2(l / kCaptureWidth, l / kCaptureHeight));

    // A program sits on the texture being read: the vertical pass runs when blurA_ is drawn into
    // blurB_, the horizontal one when blurB_ is drawn onwards.
    engine::Sprite* vertical = blurA_->getSprite();
    vertical->setProgram(shaders->getProgram(VornShaderManager::Shader::BlurV));
    placeAtOrigin(vertical);
    setDistance(blurA_, l * progress_ / kCaptureHeight);
    vertical->getTexture()->setAntiAliasTexParameters();

    engine::Sprite* horizontal = blurB_->getSprite();
    horizontal->setProgram(shaders->getProgram(VornShaderManager::Shader::BlurH));
    placeAtOrigin(horizontal);
    setDistance(blurB_, l * progress_ / kCaptureWidth);
    horizontal->getTexture()->setAntiAliasTexParameters();

    placeAtOrigin(output_);
    engine::Sprite* shown = output_->getSprite();
    placeAtOrigin(shown);
    shown->getTexture()->setAntiAliasTexParameters();
    shown->setScale(l);

    // These three are working surfaces but also children of the layer, so they are hidden to leave
    // only output_ on screen.
    capture_->setVisible(false);
    blurA_->setVisible(false);
    blurB_->setVisible(false);
}

void BlurEffect::drawInto(engine::RenderTexture* destination, engine::RenderTexture* source) {
    source->setVisible(true);
    destination->beginWithClear(0, 0, 0, 0);
    source->getSprite()->visit(renderer(), engine::AffineTransform::IDENTITY);
    destination->end();
    source->setVisible(false);
}

void BlurEffect::update(float) {
    if (!capture_) return;
    const float l = static_cast<float>(level_);
    // Dividing by height and width gives both axes the same reach in pixels: level 4 at progress
    // 0.5 yields 2/720 and 2/1280.
    setDistance(blurA_, l * progress_ / kCaptureHeight);
    setDistance(blurB_, l * progress_ / kCaptureWidth);

    engine::Renderer* r = renderer();
    capture_->beginWithClear(0, 0, 0, 0);
    if (target_) {
        target_->setAnchorPoint(engine::Vec2(0, 0));
        // The previous render left the target hidden, so it has to be shown again to be drawn into
        // the capture.
        target_->setVisible(true);
        target_->visit(r, engine::AffineTransform::IDENTITY);
        target_->setVisible(false);
    }
    capture_->end();

    drawInto(blurA_, capture_);
    drawInto(blurB_, blurA_);
    if (r) r->flush();
    // With 3 passes there are four blurs each way: one vertical before the loop, three of each
    // inside it, and a last horizontal on the way into output_.
    for (int i = 0; i < passes_; ++i) {
        drawInto(blurA_, blurB_);
        drawInto(blurB_, blurA_);
        if (r) r->flush();
    }
    drawInto(output_, blurB_);
}
