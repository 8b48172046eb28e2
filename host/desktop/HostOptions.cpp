/*
 * Turns the program's arguments into a HostOptions value and holds the usage text. Apart from
 * help, each argument is offered first to the drawing parser, then to the road parser, and what
 * neither takes is matched against the host's own options here. They share the index and the error
 * string, so taking a value moves the loop past it. The first bad argument ends the parse with
 * nothing returned.
 */
#include "host/desktop/HostOptions.h"

#include <charconv>
#include <string>

namespace host {

const char* hostUsage() {
    // Static because the returned pointer points into this string, which is built on the first
    // call and lives until the program exits.
    static const std::string usage =
        std::string("usage: quillmere [--frames N] [--assets DIR] [--writable DIR] [--device FILE] [--seed N]\n"
                    "                 [drawing options] [road options]\n"
                    "  --frames N      run N frames headless with the fixed 1/60 s step, then exit\n"
                    "  --assets DIR    the packaged asset tree (default: assets)\n"
                    "  --writable DIR  the writable directory for settings and refreshed data\n"
                    "  --device FILE   device and channel strings (deviceId, subscriberId, simId, version, channel)\n"
                    "  --seed N        seed of the game's random numbers (default: the time at launch)\n") +
        renderUsage() + roadUsage();
    return usage.c_str();
}

std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string& error) {
    HostOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        // True means the argument was a drawing option, even a faulty one, and error tells the two
        // apart. It must therefore be empty when parsing starts.
        if (parseRenderOption(args, i, options.render, error)) {
            if (!error.empty()) return std::nullopt;
            continue;
        }
        if (parseRoadOption(args, i, options.road, error)) {
            if (!error.empty()) return std::nullopt;
            continue;
        }
        if (arg != "--frames" && arg != "--assets" && arg != "--writable" && arg != "--device" && arg != "--seed") {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (arg == "--frames") {
            unsigned long n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The number must fill the whole value: 12x stops at the x and is refused, as is one
            // too large for the type. 0 passes and gives a run without director frames.
            if (ec != std::errc() || end != value.data() + value.size()) {
                error = "--frames needs a whole number, not " + value;
                return std::nullopt;
            }
            options.frames = n;
        } else if (arg == "--assets") {
            options.assetsDir = value;
        } else if (arg == "--seed") {
            // Signed, so -5 is a valid seed but not a valid frame count.
            long n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size()) {
                error = "--seed needs a whole number, not " + value;
                return std::nullopt;
            }
            options.seed = n;
        } else if (arg == "--device") {
            options.deviceFile = value;
        } else {
            options.writableDir = value;
        }
    }
    return options;
}

} // namespace host
