#pragma once
// A hint to the cache for walks over pointers to scattered objects (the
// scheduler's targets, the action manager's actions, a node's children): asking
// for an object a few steps ahead lets its cache miss overlap the work on the
// current one instead of stalling after it. Only a hint: any address, null
// included, is harmless, and nothing is read.

namespace engine {

// How many entries ahead the engine's per-frame walks ask for: far enough that
// a miss to the shared cache has landed when the walk gets there, near enough
// that what was fetched is not pushed out again first.
inline constexpr unsigned kPrefetchAhead = 8;

inline constexpr unsigned kCacheLine = 64;

// The `lines` cache lines from `address` on (an object's first fields and
// the ones after them).
inline void prefetch(const void* address, unsigned lines = 1) {
#if defined(__GNUC__) || defined(__clang__)
    const char* at = static_cast<const char*>(address);
    for (unsigned i = 0; i < lines; ++i) __builtin_prefetch(at + i * kCacheLine);
#else
    (void)address;
    (void)lines;
#endif
}

} // namespace engine
