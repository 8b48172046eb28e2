#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/base/NumberCast.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/PlistReader.h"

namespace engine {
namespace {

float number(const ValueMap& m, const char* key, float fallback = 0.0f) {
    auto it = m.find(key);
    return it == m.end() ? fallback : it->second.asFloat();
}

Color4F colour(const ValueMap& m, const std::string& prefix, const Color4F& fallback) {
    if (m.find(prefix + "Red") == m.end()) return fallback;
    return Color4F(number(m, (prefix + "Red").c_str()), number(m, (prefix + "Green").c_str()),
                   number(m, (prefix + "Blue").c_str()), number(m, (prefix + "Alpha").c_str(), 1.0f));
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return makeAutoreleased<ParticleSystem>(&ParticleSystem::initWithFile, plistFile);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    return makeAutoreleased<ParticleSystem>(&ParticleSystem::initWithTotalParticles, count);
}

bool ParticleSystem::initWithTotalParticles(int count) {
    if (!Node::init()) return false;
    totalParticles_ = count;
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    ValueMap m = PlistReader::load(plistFile);
    if (m.empty()) {
        logError("particles %s: nothing to read", plistFile.c_str());
        return false;
    }
    if (!initWithTotalParticles(saturatingIntFromFile(number(m, "maxParticles"), "maxParticles"))) return false;
    duration_ = number(m, "duration", kDurationInfinity);
    life_ = number(m, "particleLifespan", 1.0f) + number(m, "particleLifespanVariance");
    sourcePosition_ = Vec2(number(m, "sourcePositionx"), number(m, "sourcePositiony"));
    startColor_ = colour(m, "startColor", startColor_);
    endColor_ = colour(m, "finishColor", endColor_);
    auto tex = m.find("textureFileName");
    if (tex != m.end()) textureFile_ = tex->second.asString();
    return true;
}

void ParticleSystem::stopSystem() {
    if (!active_) return;
    active_ = false;
    sinceStop_ = 0.0f;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0f;
    sinceStop_ = 0.0f;
}

void ParticleSystem::update(float dt) {
    if (active_) {
        elapsed_ += dt;
        if (duration_ >= 0.0f && elapsed_ >= duration_) stopSystem();
        return;
    }
    sinceStop_ += dt;
    if (autoRemove_ && sinceStop_ >= life_ && getParent()) {
        RefPtr<ParticleSystem> keep(this);
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer) return;
    DrawCommand cmd = makeDrawCommand(*this, "particles", transform, Rect(sourcePosition_, Size()));
    cmd.texture = textureFile_;
    renderer->submit(std::move(cmd));
}

} // namespace engine
