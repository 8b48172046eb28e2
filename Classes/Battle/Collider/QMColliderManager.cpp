#include "Classes/Battle/Collider/QMColliderManager.h"

#include <algorithm>
#include <cmath>

#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Data/QMSingletons.h"

namespace {
QMColliderManager* s_instance = nullptr;

float dot(const engine::Vec2& a, const engine::Vec2& b) { return a.x * b.x + a.y * b.y; }

// Counts the walks over the layers, so a collider freed inside one leaves an empty place
// instead of shifting the entries being walked.
class WalkGuard {
public:
    explicit WalkGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~WalkGuard() { --m_depth; }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    int& m_depth;
};
} // namespace

QMColliderManager::QMColliderManager() {
    m_filters = {
        {ColliderGroup::Bullet, ColliderGroup::HeroBody},    {ColliderGroup::Bullet, ColliderGroup::EnemyBody},
        {ColliderGroup::Bullet, ColliderGroup::ShipBody},    {ColliderGroup::Reserved6, ColliderGroup::EnemyBody},
        {ColliderGroup::Reserved7, ColliderGroup::HeroBody},
    };
}

QMColliderManager* QMColliderManager::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new QMColliderManager();
        s_instance->init();
    }
    return s_instance;
}

QMColliderManager* QMColliderManager::peekInstance() { return s_instance; }

void QMColliderManager::resetInstance() {
    QMColliderManager* old = s_instance;
    s_instance = nullptr;
    if (old != nullptr) old->release();
}

void QMColliderManager::RegisterCollider(QMCollider* collider) {
    collider->setRemoved(false);
    m_layers[collider->getGroup()].push_back(collider);
}

void QMColliderManager::UnRegisterCollider(QMCollider* collider) { collider->setRemoved(true); }

void QMColliderManager::forgetCollider(QMCollider* collider) {
    for (auto& [group, list] : m_layers) {
        if (m_walking > 0)
            std::replace(list.begin(), list.end(), collider, static_cast<QMCollider*>(nullptr));
        else
            list.erase(std::remove(list.begin(), list.end(), collider), list.end());
    }
}

bool QMColliderManager::isColliderWithEachOther(const QMCollider* a, const QMCollider* b) const {
    if (!a->getBoundingRect().intersectsRect(b->getBoundingRect())) return false;
    if (!a->isRotated() && !b->isRotated()) return true;

    const auto& ca = a->getCorners();
    const auto& cb = b->getCorners();
    const engine::Vec2 au = (ca[0] - ca[1]) / 2.0f, av = (ca[0] - ca[3]) / 2.0f;
    const engine::Vec2 bu = (cb[0] - cb[1]) / 2.0f, bv = (cb[0] - cb[3]) / 2.0f;
    const engine::Vec2 d = (ca[0] + ca[2]) / 2.0f - (cb[0] + cb[2]) / 2.0f;
    for (const engine::Vec2& axis : {au, av, bu, bv}) {
        const float r =
            std::fabs(dot(au, axis)) + std::fabs(dot(av, axis)) + std::fabs(dot(bu, axis)) + std::fabs(dot(bv, axis));
        if (r <= std::fabs(dot(d, axis))) return false;
    }
    return true;
}

bool QMColliderManager::isLive(const QMCollider* c) { return c != nullptr && c->isEnabled() && !c->isRemoved(); }

bool QMColliderManager::skipsAsOther(const QMCollider* a, const QMCollider* b) {
    // Liveness first: a box freed earlier in the pass leaves an empty place.
    return !isLive(b) || (a->getCampMask() & b->getCampMask()) != 0;
}

void QMColliderManager::tell(QMCollider* self, QMCollider* other) {
    if (std::shared_ptr<ColliderCallBack> listener = self->shareListener()) listener->perform(self, other);
}

void QMColliderManager::CheckColliderWithCollider(QMCollider* a, QMCollider* b) {
    if (!isLive(a) || !isLive(b) || !isColliderWithEachOther(a, b)) return;
    tell(a, b);
    tell(b, a);
}

void QMColliderManager::CheckColliderLayers(ColliderList& first, ColliderList& second) {
    WalkGuard guard(m_walking);
    // Counts taken up front: colliders a listener registers wait for the next pass, and
    // a layer emptied by a listener ends the walk.
    const size_t firstCount = first.size();
    for (size_t i = 0; i < firstCount && i < first.size(); ++i) {
        QMCollider* a = first[i];
        if (!isLive(a)) continue;
        const size_t secondCount = second.size();
        // Most pairs are far apart. Only a listener changes the layers or the outer box
        // (it may move it, change its camp or free it), so its camp, its box and the end
        // of the walk are read again only after one ran.
        int campMask = a->getCampMask();
        engine::Rect bounds = a->getBoundingRect();
        size_t end = std::min(secondCount, second.size());
        for (size_t j = 0; j < end; ++j) {
            QMCollider* b = second[j];
            if (!isLive(b) || (campMask & b->getCampMask()) != 0 || !bounds.intersectsRect(b->getBoundingRect()) ||
                !isColliderWithEachOther(a, b))
                continue;
            tell(a, b);
            if (i < first.size() && first[i] == a && j < second.size() && second[j] == b) tell(b, a);
            // A listener may have freed the outer collider; its place is then empty.
            if (i >= first.size() || first[i] != a) break;
            campMask = a->getCampMask();
            bounds = a->getBoundingRect();
            end = std::min(secondCount, second.size());
        }
    }
}

void QMColliderManager::CheckColliderWithLayer(QMCollider* collider, ColliderGroup group) {
    auto found = m_layers.find(group);
    if (found == m_layers.end() || !isLive(collider)) return;
    ColliderList& list = found->second;
    WalkGuard guard(m_walking);
    const size_t count = list.size();
    for (size_t j = 0; j < count && j < list.size(); ++j) {
        QMCollider* b = list[j];
        if (skipsAsOther(collider, b) || !isColliderWithEachOther(collider, b)) continue;
        tell(collider, b);
        if (j < list.size() && list[j] == b) tell(b, collider);
    }
}

void QMColliderManager::CheckCollider() {
    for (const ColliderFilter& filter : m_filters) {
        auto first = m_layers.find(filter.first);
        auto second = m_layers.find(filter.second);
        if (first == m_layers.end() || second == m_layers.end()) continue;
        CheckColliderLayers(first->second, second->second);
    }
}

void QMColliderManager::ClearCollider() {
    for (auto& [group, list] : m_layers) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const QMCollider* c) { return c == nullptr || c->isRemoved(); }),
                   list.end());
    }
}

void QMColliderManager::RunColliderSystem(float) {
    CheckCollider();
    ClearCollider();
}

void QMColliderManager::CalCollider() {
    for (auto& [group, list] : m_layers)
        for (QMCollider* c : list)
            if (c != nullptr) c->calCollider();
}

void QMColliderManager::ClearAllCollider() {
    if (m_walking > 0) {
        // Inside a pass the walks still hold the layers: empty every place instead.
        for (auto& [group, list] : m_layers) std::fill(list.begin(), list.end(), nullptr);
        return;
    }
    m_layers.clear();
}

std::vector<QMCollider*> QMColliderManager::GetUnitCollidersByCollider(QMCollider* collider) {
    std::vector<QMCollider*> hits;
    for (ColliderGroup group : {ColliderGroup::HeroBody, ColliderGroup::EnemyBody}) {
        auto found = m_layers.find(group);
        if (found == m_layers.end()) continue;
        for (QMCollider* b : found->second)
            if (!skipsAsOther(collider, b) && isColliderWithEachOther(collider, b)) hits.push_back(b);
    }
    return hits;
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMColliderManager", QMSingletons::kBattle,
                                                     &QMColliderManager::resetInstance};
