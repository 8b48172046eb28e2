#include "Classes/Battle/Handle/QMHandleTarget.h"

#include <vector>

namespace {
struct Slot {
    QMHandleTarget* object = nullptr;
    uint32_t generation = 1;
};

// Never destroyed: objects freed during static destruction still find their slots.
struct Registry {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never handed out
    std::vector<uint32_t> free;
    size_t live = 0;
};

Registry& registry() {
    static Registry* instance = new Registry();
    return *instance;
}
} // namespace

QMHandleTarget::QMHandleTarget() {
    Registry& r = registry();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    r.slots[index].object = this;
    handleId_ = {index, r.slots[index].generation};
    ++r.live;
}

QMHandleTarget::~QMHandleTarget() {
    Registry& r = registry();
    Slot& slot = r.slots[handleId_.index];
    slot.object = nullptr;
    // Generation 0 stays reserved for the null id.
    if (++slot.generation == 0) slot.generation = 1;
    r.free.push_back(handleId_.index);
    --r.live;
}

QMHandleTarget* QMHandleTarget::lookup(QMHandleId id) {
    if (id.generation == 0) return nullptr;
    const Registry& r = registry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t QMHandleTarget::liveCount() { return registry().live; }
