/*
 * Gives a sprite a blur program and keeps the blur settings in fields, from which initProgram can
 * fill a new program state. That happens on initialisation and again on each renderer-recreated
 * event. The setters store the value first and then update the live uniform, so one set while no
 * program is installed is used at the next install.
 */
#include "Classes/Foundation/Shader/SpriteBlur.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramState.h"

SpriteBlur* SpriteBlur::create(const std::string& file) {
    return engine::makeAutoreleased<SpriteBlur>([&file](SpriteBlur* sprite) { return sprite->initWithFile(file); });
}

SpriteBlur* SpriteBlur::createWithTexture(engine::Texture2D* texture) {
    // The initialiser reads the texture's size, so null has to stop here.
    if (!texture) return nullptr;
    return engine::makeAutoreleased<SpriteBlur>([texture](SpriteBlur* sprite) {
        return sprite->initWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()), false);
    });
}

bool SpriteBlur::initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) {
    if (!Sprite::initWithTexture(texture, rect, rotated)) return false;
    blurRadius_ = 0.0f;
    // Runs after the base initialisation because the resolution comes from the texture set there.
    // A repeated initialisation resets the radius but keeps the sample number.
    initProgram();
    // Without this flag a second initialisation would add a second listener.
    if (!listening_) {
        // Scene-graph priority ties the listener to this sprite's life.
        auto* listener = engine::EventListenerCustom::create(kRendererRecreatedEvent,
                                                             [this](engine::EventCustom*) { initProgram(); });
        listening_ = engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, this);
    }
    return true;
}

void SpriteBlur::initProgram() {
    engine::Program* program = engine::Program::createWithStandardVertex(kShaderFile);
    if (!program) {
        engine::logError("SpriteBlur: no blur program, the sprite draws plainly");
        // With no state the setters skip the uniforms but still record their values, and the next
        // event tries again.
        setProgramState(nullptr);
        return;
    }
    setProgram(program);
    engine::ProgramState* state = getProgramState();
    const engine::Texture2D* texture = getTexture();
    state->setUniformVec2("resolution",
                          texture ? engine::Vec2(static_cast<float>(texture->getPixelsWide()),
                                                 static_cast<float>(texture->getPixelsHigh()))
                                  : engine::Vec2());
    state->setUniformFloat("blurRadius", blurRadius_);
    state->setUniformFloat("sampleNum", sampleNum_);
}

void SpriteBlur::setBlurRadius(float radius) {
    blurRadius_ = radius;
    if (engine::ProgramState* state = getProgramState()) state->setUniformFloat("blurRadius", radius);
}

void SpriteBlur::setBlurSampleNum(float sampleNum) {
    sampleNum_ = sampleNum;
    if (engine::ProgramState* state = getProgramState()) state->setUniformFloat("sampleNum", sampleNum);
}
