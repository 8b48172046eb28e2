/*
 * Simulates and draws a particle emitter whose settings come from a plist or from a bare particle
 * count. The scheduled update first emits and ages particles through simulate, then moves the
 * emitter through its own states: active, stopped, and, if asked, removed from its parent.
 * Stopping ends emission only; living particles keep moving until their life runs out. Drawing
 * rebuilds one batch of quads from the living particles on each call and loads the texture on
 * first need.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/base/NumberCast.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/PlistReader.h"
#include "engine/scene/TextureCache.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

float number(const ValueMap& m, const char* key, float fallback = 0.0f) {
    auto it = m.find(key);
    return it == m.end() ? fallback : it->second.asFloat();
}

// The Red key alone decides whether the colour is present. Once it is found, a missing Green or
// Blue reads as 0 and a missing Alpha as 1, not as the fallback's channels.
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
    // The count is data: beyond any effect's needs it would emit millions of particles a frame.
    constexpr int kMaxParticlesFromFile = 10000;
    // Only the upper end is limited here; a zero or negative count passes through, and simulate
    // then emits nothing.
    int count = saturatingIntFromFile(number(m, "maxParticles"), "maxParticles");
    if (count > kMaxParticlesFromFile) {
        logWarning("particles %s: %d particles read as %d", plistFile.c_str(), count, kMaxParticlesFromFile);
        count = kMaxParticlesFromFile;
    }
    if (!initWithTotalParticles(count)) return false;
    duration_ = number(m, "duration", kDurationInfinity);
    lifeBase_ = number(m, "particleLifespan", 1.0f);
    lifeVar_ = number(m, "particleLifespanVariance");
    // The longest life a particle can draw, since the random factor tops out at 1. update waits
    // this long after a stop before removing the node.
    life_ = lifeBase_ + lifeVar_;
    sourcePosition_ = Vec2(number(m, "sourcePositionx"), number(m, "sourcePositiony"));
    positionVar_ = Vec2(number(m, "sourcePositionVariancex"), number(m, "sourcePositionVariancey"));
    startColor_ = colour(m, "startColor", startColor_);
    endColor_ = colour(m, "finishColor", endColor_);
    startColorVar_ = colour(m, "startColorVariance", startColorVar_);
    endColorVar_ = colour(m, "finishColorVariance", endColorVar_);
    angle_ = number(m, "angle", 90.0f);
    angleVar_ = number(m, "angleVariance");
    speed_ = number(m, "speed");
    speedVar_ = number(m, "speedVariance");
    gravity_ = Vec2(number(m, "gravityx"), number(m, "gravityy"));
    startSize_ = number(m, "startParticleSize", 8.0f);
    startSizeVar_ = number(m, "startParticleSizeVariance");
    endSize_ = number(m, "finishParticleSize", -1.0f);
    endSizeVar_ = number(m, "finishParticleSizeVariance");
    spinStart_ = number(m, "rotationStart");
    spinEnd_ = number(m, "rotationEnd");
    if (m.find("blendFuncSource") != m.end()) {
        blend_ = BlendFunc{saturatingUnsigned(number(m, "blendFuncSource")),
                           saturatingUnsigned(number(m, "blendFuncDestination"))};
    }
    // Keeps the trailing slash, so "fx/fire.plist" gives "fx/" and a texture name can be appended
    // directly; a path without a slash gives an empty folder.
    const size_t slash = plistFile.find_last_of('/');
    folder_ = slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1);
    auto tex = m.find("textureFileName");
    if (tex != m.end()) textureFile_ = tex->second.asString();
    return true;
}

void ParticleSystem::stopSystem() {
    // A repeated stop must not reset sinceStop_, or calling this each frame would put off the
    // automatic removal for ever.
    if (!active_) return;
    active_ = false;
    sinceStop_ = 0.0f;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    particles_.clear();
    emitCarry_ = 0.0f;
    elapsed_ = 0.0f;
    sinceStop_ = 0.0f;
}

void ParticleSystem::emit() {
    Particle p;
    p.life = std::max(0.0f, lifeBase_ + lifeVar_ * randomMinus1To1());
    // A particle with no life is dropped before the divisions by p.life below.
    if (p.life <= 0.0f) return;
    p.position = Vec2(positionVar_.x * randomMinus1To1(), positionVar_.y * randomMinus1To1());
    const float a = (angle_ + angleVar_ * randomMinus1To1()) * std::numbers::pi_v<float> / 180.0f;
    const float v = speed_ + speedVar_ * randomMinus1To1();
    p.velocity = Vec2(std::cos(a) * v, std::sin(a) * v);
    auto vary = [](const Color4F& c, const Color4F& var) {
        return Color4F(std::clamp(c.r + var.r * randomMinus1To1(), 0.0f, 1.0f),
                       std::clamp(c.g + var.g * randomMinus1To1(), 0.0f, 1.0f),
                       std::clamp(c.b + var.b * randomMinus1To1(), 0.0f, 1.0f),
                       std::clamp(c.a + var.a * randomMinus1To1(), 0.0f, 1.0f));
    };
    p.color = vary(startColor_, startColorVar_);
    const Color4F end = vary(endColor_, endColorVar_);
    // Steps are change per second, so the finish value is reached just as life ends: size 8
    // shrinking to 0 over 2 seconds gives a sizeStep of -4.
    p.colorStep = Color4F((end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life, (end.b - p.color.b) / p.life,
                          (end.a - p.color.a) / p.life);
    p.size = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    // A finish size of -1 keeps the start size.
    const float endSize = endSize_ < 0 ? p.size : std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
    p.sizeStep = (endSize - p.size) / p.life;
    p.rotation = spinStart_;
    p.rotationStep = (spinEnd_ - spinStart_) / p.life;
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (active_ && totalParticles_ > 0 && lifeBase_ > 0.0f) {
        // The fraction of a particle left over is carried between frames, keeping the rate
        // independent of frame length. With 100 particles and a life of 2 the rate is 50 a second:
        // a 0.03 s frame adds 1.5, emits one and carries 0.5.
        emitCarry_ += dt * static_cast<float>(totalParticles_) / lifeBase_;
        while (emitCarry_ >= 1.0f && static_cast<int>(particles_.size()) < totalParticles_) {
            emit();
            // Paid even when emit dropped its particle, so the loop ends although the particle
            // count did not grow.
            emitCarry_ -= 1.0f;
        }
        // While the emitter is full the carry would keep growing and burst out once particles die;
        // the cap leaves at most one waiting.
        if (static_cast<int>(particles_.size()) >= totalParticles_) emitCarry_ = std::min(emitCarry_, 1.0f);
    }
    for (Particle& p : particles_) {
        p.life -= dt;
        // Velocity changes before position, so this frame's gravity already counts in the move.
        // Particles emitted above are advanced by the full dt too.
        p.velocity = p.velocity + gravity_ * dt;
        p.position = p.position + p.velocity * dt;
        p.color = Color4F(p.color.r + p.colorStep.r * dt, p.color.g + p.colorStep.g * dt,
                          p.color.b + p.colorStep.b * dt, p.color.a + p.colorStep.a * dt);
        p.size = std::max(0.0f, p.size + p.sizeStep * dt);
        p.rotation += p.rotationStep * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.life <= 0.0f; });
}

Texture2D* ParticleSystem::texture() {
    if (textureLooked_ || textureFile_.empty()) return texture_.get();
    // Set before the load, so a texture that fails to load is not looked up again each frame.
    textureLooked_ = true;
    std::string path = textureFile_;
    // The name as written wins; the plist's folder is tried only when that file does not exist and
    // the one in the folder does.
    if (!folder_.empty() && !FileUtils::getInstance()->isFileExist(path) &&
        FileUtils::getInstance()->isFileExist(folder_ + path)) {
        path = folder_ + path;
    }
    texture_ = TextureCache::getInstance()->addImage(path);
    return texture_.get();
}

void ParticleSystem::update(float dt) {
    simulate(dt);
    if (active_) {
        elapsed_ += dt;
        // A negative duration never stops the emitter. In the frame that stops it the function
        // still returns below, so sinceStop_ starts counting with the next update.
        if (duration_ >= 0.0f && elapsed_ >= duration_) stopSystem();
        return;
    }
    sinceStop_ += dt;
    if (autoRemove_ && sinceStop_ >= life_ && getParent()) {
        // Removal makes the parent give up its reference; keep holds the emitter alive until the
        // call has returned.
        RefPtr<ParticleSystem> keep(this);
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer) return;
    DrawCommand cmd = makeDrawCommand(*this, "particles", transform, Rect(sourcePosition_, Size()));
    cmd.texture = textureFile_;
    cmd.blend = blend_;
    // With no particles the texture is not loaded yet; one loaded earlier is still passed on.
    Texture2D* picture = particles_.empty() ? texture_.get() : texture();
    if (picture && !picture->isEmpty()) cmd.picture = picture;
    const bool premultiplied = blend_.src == BlendFunc::kOne;
    vertices_.clear();
    indices_.clear();
    const uint8_t opacity = getDisplayedOpacity();
    for (const Particle& p : particles_) {
        // Indices are 16-bit, so a quad that would take the count past 65535 ends the batch. That
        // allows 16383 particles (65532 vertices); later ones are simulated but not drawn.
        if (vertices_.size() + 4 > 65535) break;
        const float half = p.size / 2;
        // Negated because the corner formula below turns counter-clockwise with y up, while
        // rotation is clockwise as for nodes.
        const float rad = -p.rotation * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const Vec2 centre = sourcePosition_ + p.position;
        auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        // The particle's alpha is scaled by the node's displayed opacity in integers: 128 at
        // opacity 128 gives 16384 / 255 = 64.
        const Color4B c = vertexColor(Color3B(channel(p.color.r), channel(p.color.g), channel(p.color.b)),
                                      static_cast<uint8_t>(channel(p.color.a) * opacity / 255), premultiplied);
        // Each row is an x and y offset from the centre, then u and v; v is 1 at the bottom edge,
        // so the picture's top row is at v 0.
        const float corners[4][4] = {
            {-half, -half, 0, 1}, {half, -half, 1, 1}, {half, half, 1, 0}, {-half, half, 0, 0}};
        const auto base = static_cast<uint16_t>(vertices_.size());
        for (const auto& k : corners) {
            const Vec2 local(centre.x + k[0] * cs - k[1] * sn, centre.y + k[0] * sn + k[1] * cs);
            vertices_.push_back(Vertex{transform.apply(local), k[2], k[3], c});
        }
        // The shared quad pattern is shifted by the first vertex of this particle, so base must be
        // taken before its corners are pushed.
        for (uint16_t i : kQuadIndices) indices_.push_back(static_cast<uint16_t>(base + i));
    }
    renderer->submit(std::move(cmd), vertices_, indices_);
}

} // namespace engine
