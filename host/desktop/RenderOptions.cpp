/*
 * Reads the drawing options of the command line into RenderOptions and supplies their usage lines.
 * An argument is first checked against the plain flags, then against the options that need a
 * value, and anything else is handed back for another parser to try. The return value says whether
 * the argument belongs here, not whether it was good: a bad value also returns true, with error
 * set. Options read before the error stay changed.
 */
#include "host/desktop/RenderOptions.h"

#include <charconv>

namespace host {
namespace {

// Accepts digits only, over the full text: an empty string, a sign, a space or an overflowing
// number fails. 12x fails too but leaves 12 in out, so out counts only when the result is true.
bool whole(const std::string& text, unsigned long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

const char* renderUsage() {
    return "  --window              draw in a desktop window (mouse as touch, Escape as back)\n"
           "  --window-size WxH     the window's size in pixels (default 1280x720)\n"
           "  --screenshot DIR      write PNG screenshots (off-screen through EGL without --window)\n"
           "  --screenshot-every N  a screenshot every N frames\n"
           "  --screenshot-at K,..  screenshots of these frames (default: the last frame of --frames)\n"
           "  --pause-at K          keep showing frame K until stopped\n"
           "  --log-input           print the touches and keys the window hands to the game\n"
           "  --test-card           show the engine's test card instead of the game\n";
}

bool parseRenderOption(const std::vector<std::string>& args, size_t& i, RenderOptions& options, std::string& error) {
    const std::string& arg = args[i];
    if (arg == "--window") {
        options.window = true;
        return true;
    }
    if (arg == "--log-input") {
        options.logInput = true;
        return true;
    }
    if (arg == "--test-card") {
        options.testCard = true;
        return true;
    }
    if (arg != "--window-size" && arg != "--screenshot" && arg != "--screenshot-every" && arg != "--screenshot-at" &&
        arg != "--pause-at") {
        // Neither i nor error has been touched, so the caller can offer the same argument
        // elsewhere.
        return false;
    }
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = arg + " needs a value";
        return true;
    }
    const std::string& value = args[++i];
    unsigned long n = 0;
    if (arg == "--screenshot") {
        options.screenshotDir = value;
    } else if (arg == "--window-size") {
        // Splits at the first x: 1280x720 gives 1280 and 720, while 1280x720x2 fails because 720x2
        // is not a whole number.
        const size_t x = value.find('x');
        unsigned long w = 0, h = 0;
        if (x == std::string::npos || !whole(value.substr(0, x), w) || !whole(value.substr(x + 1), h) || w < 1 ||
            h < 1 || w > 8192 || h > 8192) {
            error = "--window-size needs WIDTHxHEIGHT (1 to 8192), not " + value;
            return true;
        }
        options.windowWidth = static_cast<int>(w);
        options.windowHeight = static_cast<int>(h);
    } else if (arg == "--screenshot-at") {
        size_t start = 0;
        // The equal sign lets a trailing comma be caught: for 30, the next start is 3, the text's
        // length, and the empty item there is refused.
        while (start <= value.size()) {
            const size_t comma = value.find(',', start);
            const std::string item =
                value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!whole(item, n) || n == 0) {
                error = "--screenshot-at needs frame numbers from 1, not " + value;
                return true;
            }
            // The set drops duplicates, and giving the option again adds to the earlier frames.
            options.screenshotAt.insert(n);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    } else if (!whole(value, n) || n == 0) {
        // Both remaining options refuse 0: frames count from 1, and a screenshotEvery of 0 means
        // the option is off.
        error = arg + " needs a whole number from 1, not " + value;
    } else if (arg == "--screenshot-every") {
        options.screenshotEvery = n;
    } else {
        options.pauseAt = n;
    }
    return true;
}

} // namespace host
