#pragma once
// Hands named events to the scripts: EC.sendEvent(name, table) in the
// engine's Lua state. Main thread only.

#include "engine/base/Value.h"

#include <string>

class LuaFunc {
public:
    static LuaFunc* getInstance();
    static void resetInstance();

    // Calls EC.sendEvent(name, table of `params`) in protected mode when it is a
    // function; otherwise nothing. A Lua error is logged as "[lua error]...".
    // The stack is left as it was found.
    void sendEvent(const std::string& name, const engine::ValueMap& params);

private:
    LuaFunc() = default;
};
