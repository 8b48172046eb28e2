#pragma once
// A particle emitter read from a particle plist. Headless, no particle is
// simulated; what the game relies on is: the emitter's duration (-1 runs for
// ever), its source position, its start and end colours, whether it is still
// emitting, and that an emitter set to remove itself leaves its parent once it
// has stopped and its last particles have lived their life.

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

#include <string>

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
    std::string textureFile_;
    bool autoRemove_ = false;
    bool active_ = true;
    float elapsed_ = 0.0f;
    float sinceStop_ = 0.0f;
};

} // namespace engine
