#pragma once
// The road part of the quillmere command line: which game server to use, and
// running until a scene stands (for scripts and the start-up measurement).

#include <optional>
#include <string>
#include <vector>

namespace host {

struct RoadOptions {
    // "http://host:port/": the game server asked first, instead of the build's
    // default address (the server's own answer to request 65 then holds).
    std::optional<std::string> serverHost;
    int serverPort = 0;
    // Run until the running scene has this name ("MainMenuScene"), then exit 0;
    // exit 3 with a message when it has not stood after the time-out. With a
    // stage, the scene counts only once the road is back from that stage.
    std::string until;
    // Seconds; unset: 30, or 300 with a stage.
    std::optional<double> timeoutSeconds;
    // Print each step of the road as it happens; on its own, or with --until,
    // also play the player's part (close the announcements, press start).
    bool printRoad = false;
    // --stage C-S: from the main menu on into normal chapter C (id 110000 + C)
    // stage S on auto battle, to its result and back to the main menu.
    int stageChapterId = 0;
    int stageId = 0;

    bool active() const { return serverHost || !until.empty() || printRoad || stageChapterId != 0; }
    bool playsStage() const { return stageChapterId != 0; }
    double timeout() const { return timeoutSeconds.value_or(playsStage() ? 300.0 : 30.0); }
};

// "C-S" with whole numbers from 1 (chapter 1 to 999); false for anything else.
bool parseStage(const std::string& text, int& chapterId, int& stageId);

// Splits "http://host:port/" (the path may be empty or "/"); false for
// anything else. IPv6 hosts come in brackets.
bool parseServerUrl(const std::string& url, std::string& host, int& port);

// Takes one road option at args[i] (moving i past its value); false when
// args[i] is not one. `error` is set when it is one but its value is wrong.
bool parseRoadOption(const std::vector<std::string>& args, size_t& i, RoadOptions& options, std::string& error);
const char* roadUsage();

} // namespace host
