#pragma once
// Shared ownership for objects the game hands around (nodes, actions, configs).
//
// A Ref is born with one reference, owned by whoever called `new`. release()
// deletes the object when the count reaches zero. autorelease() hands that first
// reference to the current AutoreleasePool, which the director drains at the end
// of every frame: an object made with create() and not retained by anyone (a
// parent node, a RefPtr, an action manager) is gone after the frame.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref() = default;
    virtual ~Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++referenceCount_; }
    void release() {
        if (referenceCount_ > 1) {
            --referenceCount_;
        } else {
            releaseLast();
        }
    }
    // Gives one reference to the autorelease pool; returns this for chaining.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

private:
    // The last reference (or a release too many, logged).
    void releaseLast();

    unsigned referenceCount_ = 1;
};

// Holds one reference to a Ref for as long as it lives. Assigning a raw pointer
// retains it; adopt() takes over a reference the caller already owns (a fresh
// `new`).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() {
        if (object_) object_->release();
    }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    static RefPtr adopt(T* object) {
        RefPtr p;
        p.object_ = object;
        return p;
    }

    void reset(T* object = nullptr) {
        if (object) object->retain();
        T* old = std::exchange(object_, object);
        if (old) old->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.object_ == nullptr; }

private:
    T* object_ = nullptr;
};

// Collects autoreleased objects and releases each once per autorelease() when
// drained. The director drains the pool at the end of every frame; code outside
// a frame (tests, start-up) may drain it itself. Main thread only.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases what was added before the call. Objects autoreleased by the
    // destructors that run meanwhile wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

} // namespace engine
