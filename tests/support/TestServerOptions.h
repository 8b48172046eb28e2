#pragma once
// The dev server as tests run it: a free loopback port, the sample data, cheap
// password hashing, a fixed seed for its draws and quiet logs.

#include "devserver/core/DevServerOptions.h"

#include <cstdint>

namespace enginetest {

inline devserver::DevServerOptions testServerOptions(uint64_t seed = 7) {
    devserver::DevServerOptions options;
    options.port = 0;
    options.dataDir = QM_ASSETS_DIR "/data";
    options.passwordIterations = 1000;
    options.seed = seed;
    options.quiet = true;
    return options;
}

} // namespace enginetest
