#pragma once
// What the host's native callbacks received, in the library the JVM test loads.
// The game's own callbacks live with the game; these stand in for them here.

#include <string>
#include <vector>

namespace jnitest {

struct HostCallback {
    std::string name; // "PaySucceed", "PayFailed", "LoginSucceed", "LoginFailed"
    std::string text; // the string argument as UTF-8 (empty for the failures, which do not read it)
};

// The callbacks since the last call, oldest first.
std::vector<HostCallback> takeHostCallbacks();

} // namespace jnitest
