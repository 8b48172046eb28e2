#pragma once
// The road to a game server: server address, manifest, announcements, the three logins, binding,
// server lists, entering a server; and the profile requests name change and guide step.

#include "devserver/core/HandlerTable.h"

namespace devserver {

class AccountHandlers {
public:
    static void registerAll(HandlerTable& table);
    static bool serverExists(int serverId);
};

} // namespace devserver
