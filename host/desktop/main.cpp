/*
 * Turns the command line into host options, runs the desktop host with them and gives its result
 * back as the exit code.
 */
#include "host/desktop/DesktopHost.h"
#include "host/desktop/HostOptions.h"

#include <csignal>
#include <cstdio>

namespace {

// A signal handler is handed no object, so the request goes through a static call.
void onSignal(int) { host::DesktopHost::requestStop(); }

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = host::parseHostOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "quillmere: %s\n%s", error.c_str(), host::hostUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(host::hostUsage(), stdout);
        return 0;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    return host::DesktopHost(*options).run();
}
