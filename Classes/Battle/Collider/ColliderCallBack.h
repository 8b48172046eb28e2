#pragma once

#include <functional>

#include "engine/base/Ref.h"

class QMCollider;

// The listener of one collider: a target object and one of its member functions taking
// (self, other). The target is not retained: it is the entity that owns the collider.
class ColliderCallBack {
public:
    template <class T>
    ColliderCallBack(T* target, void (T::*handler)(QMCollider*, QMCollider*))
        : m_target(target),
          m_call([target, handler](QMCollider* self, QMCollider* other) { (target->*handler)(self, other); }) {}

    void perform(QMCollider* self, QMCollider* other) const { m_call(self, other); }
    engine::Ref* getTarget() const { return m_target; }

private:
    engine::Ref* m_target;
    std::function<void(QMCollider*, QMCollider*)> m_call;
};
