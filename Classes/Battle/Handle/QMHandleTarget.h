#pragma once
// The base of every battle object that others may hold by a QMHandle: units, bullets, area
// effects, visual effects and the auto-battle nodes. Construction takes a slot in the handle
// registry; destruction frees it and bumps its generation, so every handle to the object
// answers null from then on, however many there were.

#include <cstddef>
#include <cstdint>

// A slot and the generation it had when the handle was taken; generation 0 is no object.
struct QMHandleId {
    uint32_t index = 0;
    uint32_t generation = 0;

    friend bool operator==(const QMHandleId&, const QMHandleId&) = default;
};

class QMHandleTarget {
public:
    QMHandleTarget();
    virtual ~QMHandleTarget();
    QMHandleTarget(const QMHandleTarget&) = delete;
    QMHandleTarget& operator=(const QMHandleTarget&) = delete;

    QMHandleId handleId() const { return handleId_; }

    // The live object of an id, or null once it has been freed (or for the null id).
    // Inline: every handle's get() comes here, many times a frame.
    static QMHandleTarget* lookup(QMHandleId id) {
        if (id.generation == 0 || id.index >= slotCount_) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Objects that hold a slot now; for tests and leak checks.
    static size_t liveCount();

private:
    struct Slot {
        QMHandleTarget* object = nullptr;
        uint32_t generation = 1;
    };
    // The registry's slots as lookup reads them (kept up to date when they grow).
    static inline const Slot* slots_ = nullptr;
    static inline size_t slotCount_ = 0;
    friend struct QMHandleRegistry;

    QMHandleId handleId_;
};
