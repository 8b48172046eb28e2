#pragma once
// The base of every battlefield object drawn with a skeleton and touched through
// colliders: units, bullets, area effects and visual effects. Its drawing order follows
// its height on the field (local z = truncation of 720 - y + the z-order offset, so lower
// objects are drawn over higher ones); its colliders follow every move, turn and scale.
//
// Two looks: frozen (grey and still) and a short hit flash (playFleshEffect). Freezes nest:
// each main skill's time stop that holds the entity raises its freeze count, and it thaws
// when the last of them lets go. A unit has a hold of its own besides (its time-stop
// counter, raised by a freeze buff); refreshSkeletonPause is the one place that pauses or
// resumes the skeleton, from every hold at once, so the skeleton stays still until the
// last hold of any kind ends.
//
// Others hold an entity by QMHandle (it is a QMHandleTarget), never by a raw pointer kept
// across frames. The entity's own pointers to its skeleton, colliders and flash textures
// are forgotten when those children are removed, and its colliders' listeners are cut when
// the entity goes, so neither side can reach the other after it is freed. Main thread only.

#include <string>
#include <vector>

#include "Classes/Battle/Collider/ColliderGroup.h"
#include "Classes/Battle/Handle/QMHandleTarget.h"
#include "engine/base/Ref.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class QMCollider;

namespace engine {
class RenderTexture;
class SkeletonAnimation;
} // namespace engine

class QMEnity : public engine::Node, public QMHandleTarget {
public:
    QMEnity();
    ~QMEnity() override;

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
    // A move and a turn with one pass over the colliders (a flying bullet does both every
    // frame); the colliders end as setPosition then setRotation would leave them.
    void setPositionAndRotation(float x, float y, float degrees);

    void setZOrderOffset(float offset);
    float getZOrderOffset() const { return m_zOrderOffset; }
    void setSpineScale(float scale);
    void setFlipX(bool flip);
    void setDirect(bool direction);

    void playFleshEffect();

    // Removing one of the entity's own parts makes the entity forget it.
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    engine::SkeletonAnimation* getSkeleton() const { return m_skeleton; }
    const std::vector<QMCollider*>& getColliders() const { return m_colliders; }
    bool isDestroyed() const { return m_destroyed; }
    bool isFrozen() const { return m_freezeCount > 0; }
    // How many holders keep the entity frozen.
    int getFreezeCount() const { return m_freezeCount; }
    bool isFlipped() const { return m_flipped; }
    bool getDirection() const { return m_direction; }
    const std::string& getJsonPath() const { return m_jsonPath; }
    const std::string& getAtlasPath() const { return m_atlasPath; }
    bool isFlashing() const { return m_flashTexture != nullptr; }

protected:
    // Whether anything holds the skeleton still; a unit adds its own holds.
    virtual bool holdsSkeleton() const { return m_freezeCount > 0; }
    // Pauses or resumes the skeleton by holdsSkeleton; called whenever a hold changes.
    void refreshSkeletonPause();

    engine::SkeletonAnimation* m_skeleton = nullptr; // child
    std::vector<QMCollider*> m_colliders; // children
    bool m_destroyed = false;
    int m_freezeCount = 0;
    bool m_flipped = false;
    bool m_direction = false;
    float m_zOrderOffset = 0.0f;
    std::string m_jsonPath;
    std::string m_atlasPath;
    engine::RenderTexture* m_flashTexture = nullptr; // child
    // Child of the flash texture, kept alive with it whoever removes it.
    engine::RefPtr<engine::RenderTexture> m_flashBlurTexture;
    float m_flashBlurRadius = 0.0f;
    float m_flashAlpha = 0.0f;

private:
    void applyHeightRule(float y);
    void updateFlash(float dt);
    void endFlash();
    void forgetChild(engine::Node* child);
};
