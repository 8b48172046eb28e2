/*
 * Packs an object's handle id into a pointer-sized number for Lua and unpacks it again, so a
 * script never holds a real address.
 */
#include "Classes/Battle/Skill/QMScriptRef.h"

#include <cstdint>

namespace {
constexpr uintptr_t kSlotBits = 16;
constexpr uintptr_t kSlotLimit = uintptr_t{1} << kSlotBits;
constexpr uintptr_t kGenerationLimit = uintptr_t{1} << 31;
} // namespace

void* QMScriptRef::of(const QMHandleTarget* object) {
    if (object == nullptr) return nullptr;
    const QMHandleId id = object->handleId();
    if (id.generation == 0 || id.index >= kSlotLimit || id.generation >= kGenerationLimit) return nullptr;
    // Generation 3 with index 5 becomes 3 x 65536 + 5 = 196613. Generation 0 is refused both ways,
    // so null never names an object.
    return reinterpret_cast<void*>((uintptr_t{id.generation} << kSlotBits) | id.index);
}

QMHandleTarget* QMScriptRef::find(const void* ref) {
    const uintptr_t bits = reinterpret_cast<uintptr_t>(ref);
    QMHandleId id;
    id.index = static_cast<uint32_t>(bits & (kSlotLimit - 1));
    id.generation = static_cast<uint32_t>(bits >> kSlotBits);
    if (id.generation == 0 || id.generation >= kGenerationLimit) return nullptr;
    return QMHandleTarget::lookup(id);
}
