#pragma once
// The one list of every process-wide instance of the engine and the game, so that
// one call drops them all and the next getInstance() of each starts afresh. Tests
// call resetAll() before and after each case, so no test sees another's state.
//
// A singleton registers itself once, in its own .cpp, beside getInstance():
//
//     static const engine::SingletonRegistration registration{"FileUtils", engine::ResetRank::kPlatform,
//                                                             &FileUtils::resetInstance};
//
// The registration lives in the same object file as getInstance(), so a program
// that can create the instance always links the registration too.
//
// Higher ranks are reset first: what a higher layer holds of a lower one's
// objects (nodes, observers, a backend) is let go while the lower one still
// stands. Within one rank, instances are reset in the order they registered.

#include <string>
#include <vector>

namespace engine {

// The engine's ranks; the game's own start at kGame and rise with its layers.
namespace ResetRank {
constexpr int kBase = 0;
constexpr int kPlatform = 10;
constexpr int kAudio = 30;
constexpr int kRender = 40;
constexpr int kScene = 50;
constexpr int kLayout = 60;
constexpr int kApp = 90; // the HTTP client holds the director's task queue: kApp + 5
constexpr int kGame = 100;
} // namespace ResetRank

class SingletonRegistry {
public:
    using ResetFunction = void (*)();

    // Registers `reset` under `name`; a second registration of one name is ignored.
    static void add(const char* name, int rank, ResetFunction reset);
    // Calls every registered reset, highest rank first.
    static void resetAll();
    // The registered names in the order resetAll() calls them (diagnostics).
    static std::vector<std::string> names();
};

struct SingletonRegistration {
    SingletonRegistration(const char* name, int rank, SingletonRegistry::ResetFunction reset) {
        SingletonRegistry::add(name, rank, reset);
    }
};

} // namespace engine
