#pragma once
// The drawing part of the quillmere command line: a desktop window, and PNG
// screenshots of chosen frames. Without any of these the program draws
// nothing (the recording renderer is for tests only).

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace host {

struct RenderOptions {
    // An SDL2 window (mouse as touch, Escape as the back key).
    bool window = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    // Where screenshots go ("frame-000030.png"); with no window the frames
    // are drawn off-screen through EGL.
    std::string screenshotDir;
    // Every N frames (0: not), and at these frame numbers (counted from 1).
    unsigned long screenshotEvery = 0;
    std::set<unsigned long> screenshotAt;
    // Stops advancing after this frame and keeps showing it until the
    // program is stopped (so the picture can be looked at or captured).
    std::optional<unsigned long> pauseAt;
    // Prints each touch and key the window hands to the game.
    bool logInput = false;
    // Shows the engine's test card instead of the game.
    bool testCard = false;

    bool draws() const { return window || !screenshotDir.empty(); }
};

// Takes one drawing option at args[i] (moving i past its value); false when
// args[i] is not one. `error` is set when it is one but its value is wrong.
bool parseRenderOption(const std::vector<std::string>& args, size_t& i, RenderOptions& options, std::string& error);
const char* renderUsage();

} // namespace host
