#pragma once
// Plays the Android activity's part on Linux: calls the game's app-init entry
// point, drives the application callbacks and runs the director's frames.

#include "host/desktop/HostOptions.h"
#include "host/desktop/RenderHost.h"
#include "host/desktop/RoadPlayer.h"

#include <memory>

namespace host {

class DesktopHost {
public:
    explicit DesktopHost(HostOptions options);
    ~DesktopHost();
    // The process exit code.
    int run();
    // Asks a running loop to stop after the current frame (signal-safe).
    static void requestStop();

private:
    void configureFiles();
    void runFrames();

    // Called after each director frame (screenshots, presenting the window);
    // false when the window was closed.
    bool afterFrame(unsigned long frame);
    // Makes the renderer the command line asks for; false (logged) when it can not start.
    bool startDrawing();
    int runTestCard();

    HostOptions options_;
    std::unique_ptr<RenderHost> render_; // only when asked to draw
    std::unique_ptr<RoadPlayer> road_; // only with --server, --until, --print-road or --stage
    size_t stepsPictured_ = 0;
};

} // namespace host
