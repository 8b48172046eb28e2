/*
 * Handles the end of an object's life: the final release and the pool of postponed ones. The pool
 * keeps plain pointers, each standing for one reference that drain() gives back.
 */
#include "engine/base/Ref.h"

#include "engine/base/Log.h"
#include "engine/base/SingletonRegistry.h"

#include <algorithm>

namespace engine {

Ref::~Ref() = default;

void Ref::releaseLast() {
    if (referenceCount_ == 0) {
        logError("Ref::release on an object that has no reference left");
        return;
    }
    // Cleared before the delete, so a further release() from the destructor is logged above
    // instead of deleting twice.
    referenceCount_ = 0;
    delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Swapping first keeps the loop valid when a destructor autoreleases something, which would
    // otherwise grow the vector being walked.
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace engine

// What the last frame autoreleased is released with the rest of a test's state.
static const engine::SingletonRegistration registration{"engine::AutoreleasePool", engine::ResetRank::kBase,
                                                        [] { engine::AutoreleasePool::instance().drain(); }};
