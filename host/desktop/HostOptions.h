#pragma once
// The quillmere program's command line.

#include "host/desktop/RenderOptions.h"
#include "host/desktop/RoadOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    // Headless with the fixed step for this many frames, then exit. Without it
    // the program runs in real time until the game ends or it is interrupted.
    std::optional<unsigned long> frames;
    std::string assetsDir = "assets";
    // Empty: the file layer's default writable directory.
    std::string writableDir;
    // The device and channel strings a phone's host would answer; empty keeps
    // the defaults.
    std::string deviceFile;
    // Seeds the game's generator instead of the time at launch, so a run
    // plays the same battles every time.
    std::optional<long> seed;
    bool help = false;
    // Window and screenshots.
    RenderOptions render;
    // Server address, --until and the printed road.
    RoadOptions road;
};

// Parses argv[1..]; on a bad command line returns nothing and sets `error`.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string& error);
const char* hostUsage();

} // namespace host
