#include "Classes/Battle/Collider/QMCollider.h"

#include <algorithm>

#include "Classes/Battle/Collider/QMColliderManager.h"

QMCollider* QMCollider::create(ColliderGroup group, const engine::Size& size, const engine::Vec2& anchor) {
    return engine::makeAutoreleased<QMCollider>([&](QMCollider* c) { return c->init(group, size, anchor); });
}

QMCollider::~QMCollider() {
    // A collider freed without passing through a sweep (its entity dropped outside the
    // battle scene's order) must not stay behind as a dangling pointer in its layer.
    if (QMColliderManager* manager = QMColliderManager::peekInstance()) manager->forgetCollider(this);
}

bool QMCollider::init(ColliderGroup group, const engine::Size& size, const engine::Vec2& anchor) {
    if (!Node::init()) return false;
    m_group = group;
    m_size = size;
    m_scaledSize = size;
    m_scale = 1.0f;
    m_anchor = anchor;
    m_campMask = 1;
    m_flipped = false;
    m_boundingRect = engine::Rect(0, 0, size.width, size.height);
    setCornersFromRect();
    // The engine has no line-drawing node; the outline stays an empty holder for a debug draw.
    m_outline = engine::Node::create();
    addChild(m_outline);
    DrawColliderLine();
    QMColliderManager::getInstance()->RegisterCollider(this);
    return true;
}

void QMCollider::setCornersFromRect() {
    const float x = m_boundingRect.getMinX(), y = m_boundingRect.getMinY();
    const float w = m_boundingRect.size.width, h = m_boundingRect.size.height;
    m_corners = {engine::Vec2(x, y), engine::Vec2(x, y + h), engine::Vec2(x + w, y + h), engine::Vec2(x + w, y)};
}

void QMCollider::calCollider() {
    float w = m_scaledSize.width, h = m_scaledSize.height;
    if (m_rotated) {
        // The corners pass through the full transform, which already carries the owner's
        // scale; the scaled size carries it too, so take it out once here.
        if (const engine::Node* owner = getParent()) {
            if (owner->getScaleX() != 0.0f) w /= owner->getScaleX();
            if (owner->getScaleY() != 0.0f) h /= owner->getScaleY();
        }
        const engine::Vec2 p0(-w * m_anchor.x, -h * m_anchor.y);
        const engine::Vec2 local[4] = {p0, engine::Vec2(p0.x, p0.y + h), engine::Vec2(p0.x + w, p0.y + h),
                                       engine::Vec2(p0.x + w, p0.y)};
        // One walk up the parents for the four corners: the same transform each would get.
        const engine::AffineTransform world = getNodeToWorldTransform();
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (int i = 0; i < 4; ++i) {
            m_corners[i] = world.apply(local[i]);
            if (i == 0) {
                minX = maxX = m_corners[0].x;
                minY = maxY = m_corners[0].y;
            }
            minX = std::min(minX, m_corners[i].x);
            maxX = std::max(maxX, m_corners[i].x);
            minY = std::min(minY, m_corners[i].y);
            maxY = std::max(maxY, m_corners[i].y);
        }
        m_boundingRect = engine::Rect(minX, minY, maxX - minX, maxY - minY);
    } else {
        const engine::Vec2 origin = convertToWorldSpace(engine::Vec2(0, 0));
        m_boundingRect = engine::Rect(origin.x - w * m_anchor.x, origin.y - h * m_anchor.y, w, h);
        setCornersFromRect();
    }
    DrawColliderLine();
}

void QMCollider::setSizeSacle(float scale) {
    m_scale = scale;
    m_scaledSize = engine::Size(m_size.width * scale, m_size.height * scale);
    calCollider();
}

void QMCollider::setColliderFlipX(float flip) {
    if (static_cast<float>(m_flipped) == flip) return;
    m_flipped = flip != 0.0f;
    m_anchor.x = 1.0f - m_anchor.x;
    // The mirrored anchor moves the box; keep the world box in step with it now rather
    // than at the owner's next move.
    calCollider();
}

engine::Vec2 QMCollider::getCenter() const {
    return getPosition() +
        engine::Vec2(m_scaledSize.width * (0.5f - m_anchor.x), m_scaledSize.height * (0.5f - m_anchor.y));
}

void QMCollider::destroy() { QMColliderManager::getInstance()->UnRegisterCollider(this); }
