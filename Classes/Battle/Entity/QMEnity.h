#pragma once
// The base of every battlefield object drawn with a skeleton and touched through
// colliders: units, bullets, area effects and visual effects. Its drawing order follows
// its height on the field (local z = truncation of 720 - y + the z-order offset, so lower
// objects are drawn over higher ones); its colliders follow every move, turn and scale.
//
// Two looks: frozen (grey and still; freeze and unfreeze pair up and each acts once) and
// a short hit flash (playFleshEffect). Main thread only.

#include <string>
#include <vector>

#include "Classes/Battle/Collider/ColliderGroup.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class QMCollider;

namespace engine {
class RenderTexture;
class SkeletonAnimation;
} // namespace engine

class QMEnity : public engine::Node {
public:
    // The design height of the battlefield, the base of the height rule.
    static constexpr float kFieldHeight = 720.0f;
    static constexpr const char* kFlashUpdateKey = "QMEnity.flash";

    using Node::init;
    // An empty json path leaves the entity without a skeleton; a skeleton that cannot be
    // loaded is logged and does the same. Always true.
    virtual bool init(const std::string& jsonPath, const std::string& atlasPath, float scale, bool flip);
    bool init(const std::string& jsonPath, const std::string& atlasPath);
    bool init(const std::string& jsonPath, const std::string& atlasPath, float scale);
    bool init(const std::string& jsonPath, const std::string& atlasPath, bool flip);

    virtual void freeze();
    virtual void unfreeze();
    virtual void destroy();
    virtual void onCollider(QMCollider* self, QMCollider* other);

    QMCollider* addCollider(ColliderGroup group, const engine::Size& size, const engine::Vec2& anchor);

    using Node::setScale;
    void setScale(float scale) override;
    void setPosition(const engine::Vec2& position) override;
    // The one entry point of every position change.
    virtual void setPosition(float x, float y);
    void setRotation(float degrees) override;

    void setZOrderOffset(float offset);
    float getZOrderOffset() const { return m_zOrderOffset; }
    void setSpineScale(float scale);
    void setFlipX(bool flip);
    void setDirect(bool direction);

    void playFleshEffect();

    engine::SkeletonAnimation* getSkeleton() const { return m_skeleton; }
    const std::vector<QMCollider*>& getColliders() const { return m_colliders; }
    bool isDestroyed() const { return m_destroyed; }
    bool isFrozen() const { return m_frozen; }
    bool isFlipped() const { return m_flipped; }
    bool getDirection() const { return m_direction; }
    const std::string& getJsonPath() const { return m_jsonPath; }
    const std::string& getAtlasPath() const { return m_atlasPath; }
    bool isFlashing() const { return m_flashTexture != nullptr; }

protected:
    engine::SkeletonAnimation* m_skeleton = nullptr; // child
    std::vector<QMCollider*> m_colliders; // children
    bool m_destroyed = false;
    bool m_frozen = false;
    bool m_flipped = false;
    bool m_direction = false;
    float m_zOrderOffset = 0.0f;
    std::string m_jsonPath;
    std::string m_atlasPath;
    engine::RenderTexture* m_flashTexture = nullptr; // child
    engine::RenderTexture* m_flashBlurTexture = nullptr; // child of the flash texture
    float m_flashBlurRadius = 0.0f;
    float m_flashAlpha = 0.0f;

private:
    void applyHeightRule(float y);
    void updateFlash(float dt);
    void endFlash();
};
