#pragma once
// Everything the development server can be told at start. The program reads it from its command line
// (DevServerOptions::parse); tests fill it in directly.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devserver/core/FaultInjector.h"

namespace devserver {

struct DevServerOptions {
    std::string host = "127.0.0.1"; // address to listen on; loopback unless told otherwise
    int port = 9118; // 0 picks a free port (tests)
    std::string publicHost; // host reported by request 65 and in the archive address; empty: host
    std::string dbPath = ":memory:"; // SQLite file; in-memory by default
    std::string dataDir = "assets/data";
    // The request cipher's key text (32 or 48 hex digits). Empty: the client's shared cipher setting.
    std::string cipherKey;
    // Secret of the development publisher (signs sids and pay parameters). Empty: environment
    // QM_DEVSERVER_PUBLISHER_SECRET, else the development default.
    std::string publisherSecret;
    // Iterations of the password hash for new accounts; stored hashes keep their own count.
    int passwordIterations = 100000;
    uint64_t seed = 0; // 0: seeded from the system's entropy
    int verifyWindowSeconds = 300; // how long a publisher verification allows request 72
    int sidLifetimeSeconds = 3600;
    int rankPageSize = 20;
    // Announcements shown before login, in order (title, content); none by default.
    std::vector<std::pair<std::string, std::string>> announcements;
    // Gift codes and their rewards in the tables' JSON form; each player may use a code once.
    std::map<std::string, std::string> giftCodes = {
        {"QMDEV2026", R"([{"mainType":5,"subType":2,"count":100},{"mainType":5,"subType":1,"count":5000}])"}};
    bool quiet = false;
    bool verbose = false;
    std::vector<std::pair<int, Fault>> faults;

    // Reads the program's arguments; false with a message in error for anything it does not know.
    // help is set (and true returned) for --help.
    static bool parse(int argc, const char* const* argv, DevServerOptions& out, std::string& error, bool& help);
    static const char* usage();
};

} // namespace devserver
