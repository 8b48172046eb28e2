#pragma once
// What every handler may reach besides the player it serves: the tables, the storage, the options, the
// server's own random draws, the request's time and the addresses the server reports about itself.

#include <cstdint>
#include <string>
#include <vector>

#include "devserver/core/DevServerOptions.h"
#include "devserver/core/GameData.h"
#include "devserver/core/PlayerStore.h"
#include "devserver/core/ServerRandom.h"

namespace devserver {

struct ManifestEntry {
    std::string name;
    std::string md5;
};

struct ServerWorld {
    const GameData& data;
    PlayerStore& store;
    const DevServerOptions& options;
    ServerRandom& rng;
    int64_t now = 0;
    std::string publicHost;
    int port = 0;
    std::string archiveUrl;
    std::string archivePassword;
    const std::vector<ManifestEntry>& manifest;
    // Order status the development publisher reports for an unpaid order; 100 pays it.
    int payOutcome = 100;
};

} // namespace devserver
