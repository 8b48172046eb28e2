#pragma once
// A box collider: a child node of its entity that keeps its box in world space, so the
// collision pass only reads stored corners. Axis-aligned unless `rotated` is set, in which
// case the box follows the node's full transform (an oriented box).
//
// Registered with QMColliderManager by init; destroy() only marks it removed, and the
// manager drops it at the end of its next pass. Main thread only.

#include <array>
#include <memory>

#include "Classes/Battle/Collider/ColliderCallBack.h"
#include "Classes/Battle/Collider/ColliderGroup.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class QMCollider : public engine::Node {
public:
    static QMCollider* create(ColliderGroup group, const engine::Size& size, const engine::Vec2& anchor);

    ~QMCollider() override;

    using Node::init;
    virtual bool init(ColliderGroup group, const engine::Size& size, const engine::Vec2& anchor);
    // Debug hook; draws nothing.
    virtual void DrawColliderLine() {}

    template <class T>
    void addColliderEventListener(T* target, void (T::*handler)(QMCollider*, QMCollider*)) {
        m_listener = std::make_shared<ColliderCallBack>(target, handler);
    }
    ColliderCallBack* getListener() const { return m_listener.get(); }
    // The listener kept alive for one call, so a listener may cut itself while it runs.
    std::shared_ptr<ColliderCallBack> shareListener() const { return m_listener; }
    // Cuts the listener; the entity does it when it lets the collider go or is freed.
    void clearColliderEventListener() { m_listener.reset(); }

    // Recomputes the corners and the bounding rect from the node's place in the world.
    void calCollider();
    void setSizeSacle(float scale);
    // Mirrors the anchor when the flag changes (flip is read as a flag, 0 = not flipped).
    void setColliderFlipX(float flip);
    // The box centre in the parent's coordinates.
    engine::Vec2 getCenter() const;
    void destroy();

    const engine::Rect& getBoundingRect() const { return m_boundingRect; }
    // Bottom-left, top-left, top-right, bottom-right.
    const std::array<engine::Vec2, 4>& getCorners() const { return m_corners; }
    ColliderGroup getGroup() const { return m_group; }
    int getCampMask() const { return m_campMask; }
    void setCampMask(int mask) { m_campMask = mask; }
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    const engine::Size& getSize() const { return m_size; }
    const engine::Size& getScaledSize() const { return m_scaledSize; }
    float getSizeScale() const { return m_scale; }
    bool isFlipped() const { return m_flipped; }
    const engine::Vec2& getColliderAnchor() const { return m_anchor; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isRemoved() const { return m_removed; }
    void setRemoved(bool removed) { m_removed = removed; }
    engine::Node* getOutlineNode() const { return m_outline; }

private:
    engine::Rect m_boundingRect;
    std::array<engine::Vec2, 4> m_corners{};
    ColliderGroup m_group = ColliderGroup::HeroBody;
    int m_campMask = 1;
    bool m_rotated = false;
    engine::Size m_size;
    engine::Size m_scaledSize;
    float m_scale = 1.0f;
    bool m_flipped = false;
    engine::Vec2 m_anchor;
    bool m_enabled = true;
    bool m_removed = false;
    std::shared_ptr<ColliderCallBack> m_listener;
    engine::Node* m_outline = nullptr; // child

    void setCornersFromRect();
};
