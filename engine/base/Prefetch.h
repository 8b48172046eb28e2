#pragma once
// A hint to the cache for walks over pointers to scattered objects (the
// scheduler's targets, the action manager's actions, a node's children): asking
// for an object a few steps ahead lets its cache miss overlap the work on the
// current one instead of stalling after it. Only a hint: any address, null
// included, is harmless, and nothing is read.

#include <cstddef>
#include <cstdint>

namespace engine {

// How many entries ahead the engine's per-frame walks ask for: far enough that
// a miss to the shared cache has landed when the walk gets there, near enough
// that what was fetched is not pushed out again first.
inline constexpr unsigned kPrefetchAhead = 8;

inline constexpr size_t kCacheLine = 64;

// Every cache line holding one of the `bytes` bytes from `address` on (an
// object's first fields and those after them). Objects rarely start on a
// line, so the last byte's line is asked for too; with a constant size this is
// a few instructions and no loop.
inline void prefetch(const void* address, size_t bytes = 1) {
#if defined(__GNUC__) || defined(__clang__)
    // Counted as a number, not as a pointer: an offset from null (a leaf
    // action's missing inner step) is no pointer arithmetic to undefine.
    const auto at = reinterpret_cast<uintptr_t>(address);
    for (size_t offset = 0; offset < bytes; offset += kCacheLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(at + offset));
    }
    if (bytes > 1) __builtin_prefetch(reinterpret_cast<const void*>(at + bytes - 1));
#else
    (void)address;
    (void)bytes;
#endif
}

} // namespace engine
