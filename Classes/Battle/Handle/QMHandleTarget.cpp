/*
 * Gives each object a numbered slot for its lifetime, from which lookup gets the pointer back.
 * Constructors take a freed slot first and grow the table only when there is none; destructors
 * clear the slot and change its generation.
 */
#include "Classes/Battle/Handle/QMHandleTarget.h"

#include <vector>

// Never destroyed: objects freed during static destruction still find their slots.
struct QMHandleRegistry {
    std::vector<QMHandleTarget::Slot> slots{QMHandleTarget::Slot{}}; // slot 0 is never handed out
    std::vector<uint32_t> free;
    size_t live = 0;

    static QMHandleRegistry& get() {
        static QMHandleRegistry* instance = new QMHandleRegistry();
        return *instance;
    }
    void publish() {
        QMHandleTarget::slots_ = slots.data();
        QMHandleTarget::slotCount_ = slots.size();
    }
};

QMHandleTarget::QMHandleTarget() {
    QMHandleRegistry& r = QMHandleRegistry::get();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
        // Growing may move the vector's storage, so the pointer lookup reads must be renewed here;
        // reusing a slot moves nothing.
        r.publish();
    }
    r.slots[index].object = this;
    handleId_ = {index, r.slots[index].generation};
    ++r.live;
}

QMHandleTarget::~QMHandleTarget() {
    QMHandleRegistry& r = QMHandleRegistry::get();
    QMHandleTarget::Slot& slot = r.slots[handleId_.index];
    slot.object = nullptr;
    // Generation 0 stays reserved for the null id.
    if (++slot.generation == 0) slot.generation = 1;
    // A handle taken at generation 1 no longer matches the 2 now stored, even once the slot is
    // reused.
    r.free.push_back(handleId_.index);
    --r.live;
}

size_t QMHandleTarget::liveCount() { return QMHandleRegistry::get().live; }
