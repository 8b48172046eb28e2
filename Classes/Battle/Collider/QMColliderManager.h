#pragma once
// The collision system: colliders by layer, and once per frame (after the battle
// controller has run) a pass over a fixed table of layer pairs that tells both colliders
// of each overlapping pair through their listeners, then a sweep of removed colliders.
// Area effects test their box against a layer on demand instead.
//
//   QMColliderManager::getInstance()->RunColliderSystem(dt);
//
// Layers hold colliders without retaining them: their entities own them. Removal is a
// flag, so listeners may destroy objects while a pass walks the layers. A collider that
// registers during a pass joins its layer at once and is first tested in the next pass.
// Main thread only.

#include <map>
#include <vector>

#include "Classes/Battle/Collider/ColliderGroup.h"
#include "engine/base/Ref.h"

class QMCollider;

class QMColliderManager : public engine::Ref {
public:
    struct ColliderFilter {
        ColliderGroup first;
        ColliderGroup second;
    };
    using ColliderList = std::vector<QMCollider*>;

    static QMColliderManager* getInstance();
    // The instance when one exists; never creates it.
    static QMColliderManager* peekInstance();
    // Drops the instance; the next getInstance starts empty. For tests.
    static void resetInstance();

    virtual bool init() { return true; }

    void RegisterCollider(QMCollider* collider);
    void UnRegisterCollider(QMCollider* collider);

    bool isColliderWithEachOther(const QMCollider* a, const QMCollider* b) const;
    void CheckColliderWithCollider(QMCollider* a, QMCollider* b);
    void CheckColliderLayers(ColliderList& first, ColliderList& second);
    void CheckColliderWithLayer(QMCollider* collider, ColliderGroup group);
    void CheckCollider();
    void ClearCollider();
    void RunColliderSystem(float dt);
    void CalCollider();
    void ClearAllCollider();
    std::vector<QMCollider*> GetUnitCollidersByCollider(QMCollider* collider);

    // Takes a collider that is being freed out of its layer (during a pass its place is
    // emptied and the sweep drops it).
    void forgetCollider(QMCollider* collider);

    const std::map<ColliderGroup, ColliderList>& getLayers() const { return m_layers; }
    const std::vector<ColliderFilter>& getFilters() const { return m_filters; }

private:
    QMColliderManager();

    std::map<ColliderGroup, ColliderList> m_layers;
    std::vector<ColliderFilter> m_filters;
    // Depth of the walks in progress; the layers' entries must not move while it is above 0.
    int m_walking = 0;

    static bool skipsAsOther(const QMCollider* a, const QMCollider* b);
    static bool isLive(const QMCollider* c);
    static void tell(QMCollider* self, QMCollider* other);
};
