/*
 * Keeps a list of named reset functions and runs them from the highest rank down. Registration
 * only appends; the order is worked out afresh for each call.
 */
#include "engine/base/SingletonRegistry.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

struct Entry {
    // The pointer is kept without copying the text, so the name must outlive the registry, as a
    // string literal does.
    const char* name;
    int rank;
    SingletonRegistry::ResetFunction reset;
};

// Built on first use: registrations run during static initialisation, in an
// order between object files that nothing fixes.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

std::vector<Entry> inResetOrder() {
    std::vector<Entry> ordered = entries();
    // A stable sort keeps registration order within a rank.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Entry& a, const Entry& b) { return a.rank > b.rank; });
    return ordered;
}

} // namespace

void SingletonRegistry::add(const char* name, int rank, ResetFunction reset) {
    auto& list = entries();
    const bool known =
        std::any_of(list.begin(), list.end(), [name](const Entry& e) { return std::strcmp(e.name, name) == 0; });
    if (!known && reset) list.push_back({name, rank, reset});
}

void SingletonRegistry::resetAll() {
    // Walks a sorted copy, so a reset that registers something cannot disturb the loop.
    for (const Entry& entry : inResetOrder()) entry.reset();
}

std::vector<std::string> SingletonRegistry::names() {
    std::vector<std::string> out;
    for (const Entry& entry : inResetOrder()) out.emplace_back(entry.name);
    return out;
}

} // namespace engine
