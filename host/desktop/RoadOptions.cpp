/*
 * Turns the road's command-line words into a RoadOptions. parseRoadOption takes one word at a time
 * and gives its value to parseServerUrl or parseStage, or reads it itself. The return value only
 * tells whether the word was a road option; a bad value shows in `error`, so a caller has to look
 * at both.
 */
#include "host/desktop/RoadOptions.h"

#include <charconv>

namespace host {

const char* roadUsage() {
    return "  --server URL    the game server to use, http://host:port/ (default: the build's address)\n"
           "  --until SCENE   run until that scene stands (StartScene, UpdateResource, ServerScene,\n"
           "                  LoadingScene, MainMenuScene), then exit; exit 3 after --timeout seconds\n"
           "  --timeout S     how long --until waits (default 30, with --stage 300)\n"
           "  --print-road    print each step of the road\n"
           "  --stage C-S     from the main menu on into chapter C stage S on auto battle and back\n";
}

namespace {

// from_chars stops at the first character it can not use, so the end check refuses "1x", and ec
// reports a number too large for int. A minus sign passes here; parseStage's range check turns it
// away.
bool wholeNumber(std::string_view digits, int& n) {
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
}

} // namespace

bool parseStage(const std::string& text, int& chapterId, int& stageId) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    int chapter = 0, stage = 0;
    const std::string_view all(text);
    // The split is at the first dash, so "1-2-3" leaves "2-3" for the stage and is refused.
    if (!wholeNumber(all.substr(0, dash), chapter) || !wholeNumber(all.substr(dash + 1), stage) || chapter < 1 ||
        chapter > 999 || stage < 1) {
        return false;
    }
    // "3-12" gives chapter id 110003 and stage 12. Both outputs are written only here, so they
    // keep their values on failure.
    chapterId = 110000 + chapter;
    stageId = stage;
    return true;
}

bool parseServerUrl(const std::string& url, std::string& host, int& port) {
    constexpr std::string_view scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    std::string rest = url.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    size_t colon = std::string::npos;
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':') return false;
        // For "[::1]:9118" close is 4: the host becomes "::1" without brackets and the port's
        // colon is at 5.
        host = rest.substr(1, close - 1);
        colon = close + 1;
    } else {
        colon = rest.rfind(':');
        if (colon == std::string::npos) return false;
        host = rest.substr(0, colon);
    }
    const std::string digits = rest.substr(colon + 1);
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The slash check refuses a path in front of the last colon; a path after the port already
    // fails the end check. By now `host` has been written, so on false only `port` is unchanged.
    if (host.empty() || digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || n < 1 ||
        n > 65535 || host.find('/') != std::string::npos) {
        return false;
    }
    port = n;
    return true;
}

bool parseRoadOption(const std::vector<std::string>& args, size_t& i, RoadOptions& options, std::string& error) {
    const std::string& arg = args[i];
    if (arg == "--print-road") {
        options.printRoad = true;
        return true;
    }
    if (arg != "--server" && arg != "--until" && arg != "--timeout" && arg != "--stage") return false;
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = arg + " needs a value";
        return true;
    }
    // `arg` is bound to the option's own element, not to the index, so it still names the option
    // after i has moved on.
    const std::string& value = args[++i];
    if (arg == "--server") {
        std::string host;
        int port = 0;
        if (!parseServerUrl(value, host, port)) {
            error = "--server needs an address like http://127.0.0.1:9118/, not " + value;
            return true;
        }
        // Copied from locals only after the whole address parsed, so a refused one leaves the
        // options as they were.
        options.serverHost = host;
        options.serverPort = port;
    } else if (arg == "--until") {
        options.until = value;
    } else if (arg == "--stage") {
        if (!parseStage(value, options.stageChapterId, options.stageId)) {
            error = "--stage needs a chapter and a stage like 1-1, not " + value;
            return true;
        }
    } else {
        double seconds = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (ec != std::errc() || end != value.data() + value.size() || seconds <= 0) {
            error = "--timeout needs a positive number of seconds, not " + value;
            return true;
        }
        options.timeoutSeconds = seconds;
    }
    return true;
}

} // namespace host
