#pragma once
// Plays the Android activity's part on Linux: calls the game's app-init entry
// point, drives the application callbacks and runs the director's frames.

#include "host/desktop/HostOptions.h"

namespace host {

class DesktopHost {
public:
    explicit DesktopHost(HostOptions options);
    // The process exit code.
    int run();
    // Asks a running loop to stop after the current frame (signal-safe).
    static void requestStop();

private:
    void configureFiles();
    void runFrames();

    HostOptions options_;
};

} // namespace host
