#pragma once
// A particle emitter read from a particle plist (gravity mode): particles are
// emitted at total/lifespan per second around the source position, move at
// their speed and angle under gravity, and fade from the start to the finish
// colour and size over their life. Variances come from the engine's visual
// random numbers, never the game's. What the game relies on: the emitter's
// duration (-1 runs for ever), its source position, its start and end
// colours, whether it is still emitting, and that an emitter set to remove
// itself leaves its parent once it has stopped and its last particles have
// lived their life.

#include "engine/base/Color.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1.0f;

    // Null (logged) when the file cannot be read.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int count);

    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getLife() const { return life_; }
    int getTotalParticles() const { return totalParticles_; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Vec2& p) { sourcePosition_ = p; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const std::string& getTextureFile() const { return textureFile_; }

    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    bool isActive() const { return active_; }
    void stopSystem();
    void resetSystem();
    float getElapsed() const { return elapsed_; }

    // Particles alive now.
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    bool initWithFile(const std::string& plistFile);
    bool initWithTotalParticles(int count);

    float duration_ = kDurationInfinity;
    float life_ = 1.0f;
    int totalParticles_ = 0;
    Vec2 sourcePosition_;
    Color4F startColor_{1, 1, 1, 1};
    Color4F endColor_{1, 1, 1, 0};
    struct Particle {
        Vec2 position; // from the source position, in node space
        Vec2 velocity;
        Color4F color, colorStep;
        float size = 0, sizeStep = 0;
        float rotation = 0, rotationStep = 0;
        float life = 0;
    };
    void emit();
    void simulate(float dt);
    Texture2D* texture();

    std::string textureFile_;
    std::string folder_; // the plist's folder, where a bare texture name is looked for
    RefPtr<Texture2D> texture_;
    bool textureLooked_ = false;
    BlendFunc blend_ = BlendFunc::ADDITIVE;
    float lifeBase_ = 1.0f, lifeVar_ = 0.0f;
    float angle_ = 90.0f, angleVar_ = 0.0f;
    float speed_ = 0.0f, speedVar_ = 0.0f;
    Vec2 gravity_;
    Vec2 positionVar_;
    float startSize_ = 8.0f, startSizeVar_ = 0.0f, endSize_ = -1.0f, endSizeVar_ = 0.0f;
    float spinStart_ = 0.0f, spinEnd_ = 0.0f;
    Color4F startColorVar_{0, 0, 0, 0}, endColorVar_{0, 0, 0, 0};
    float emitCarry_ = 0.0f;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_; // reused every frame
    std::vector<uint16_t> indices_;
    bool autoRemove_ = false;
    bool active_ = true;
    float elapsed_ = 0.0f;
    float sinceStop_ = 0.0f;
};

} // namespace engine
