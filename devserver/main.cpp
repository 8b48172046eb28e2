// qm_devserver: the development game server as a program, for scripts/run and for playing by hand.

#include <csignal>
#include <cstdio>
#include <pthread.h>

#include "devserver/core/DevServer.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
    devserver::DevServerOptions options;
    std::string error;
    bool help = false;
    if (!devserver::DevServerOptions::parse(argc, argv, options, error, help)) {
        std::fprintf(stderr, "qm_devserver: %s\n%s", error.c_str(), devserver::DevServerOptions::usage());
        return 2;
    }
    if (help) {
        std::fputs(devserver::DevServerOptions::usage(), stdout);
        return 0;
    }
    if (options.quiet) engine::setLogThreshold(engine::LogLevel::Warning);
    if (options.verbose) engine::setLogThreshold(engine::LogLevel::Debug);

    // The server's threads inherit the blocked signals, so only the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::DevServer server(options);
    if (!server.start()) return 1;
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
