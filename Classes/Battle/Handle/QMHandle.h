#pragma once
// A small value that names a battle object without owning it: look it up with get() each
// time it is used; get() answers null once the object has been freed (swept from the
// field), so nothing ever follows a stale pointer. Copy and compare freely.
//
//   QMHandle<QMUnit> target = unit;          // remember
//   if (QMUnit* u = target.get()) u->beHurt(atk, shooter.get());
//
// An object that is only marked destroyed is still answered: callers that must not touch
// a dying unit test it (QMUnit::ifBeAttackAble) as they always would.

#include <cstddef>

#include "Classes/Battle/Handle/QMHandleTarget.h"

template <class T>
class QMHandle {
public:
    QMHandle() = default;
    QMHandle(std::nullptr_t) {}
    QMHandle(T* object) : id_(object ? static_cast<const QMHandleTarget*>(object)->handleId() : QMHandleId{}) {}

    T* get() const { return static_cast<T*>(QMHandleTarget::lookup(id_)); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when the handle was given an object, live or not.
    bool isSet() const { return id_.generation != 0; }
    void reset() { id_ = {}; }
    QMHandleId id() const { return id_; }

    friend bool operator==(const QMHandle& a, const QMHandle& b) { return a.id_ == b.id_; }
    friend bool operator==(const QMHandle& a, const T* b) { return a.get() == b; }
    // For ordered sets of handles: by slot, then generation.
    friend bool operator<(const QMHandle& a, const QMHandle& b) {
        return a.id_.index != b.id_.index ? a.id_.index < b.id_.index : a.id_.generation < b.id_.generation;
    }

private:
    QMHandleId id_;
};
