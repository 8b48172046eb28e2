#pragma once
// Plays the road to the main menu headless and says what happens, for
// scripts/run and the start-up measurement: numbers and prints each step as it
// happens (scenes, the server address, the manifest and the archive,
// announcements, login, servers, entry, loading progress), plays the player's
// part where the road waits for one (closes each announcement, presses start
// once a server is chosen, answers OK to the transport's retry dialogs, and
// ends the road as stuck when one question comes back after a few OKs), with
// --stage goes on from the main menu into that stage and back (StageRoad), and
// ends the run when the scene named by --until stands or its time is up.
//
// What it prints does not depend on how fast the server answers: replies that
// travel side by side are told in one order, and loading in quarters.
//
// It only watches and presses what a player could: it reaches the game
// through the scenes' own buttons and handlers and the responses every
// observer sees. Main thread only.

#include "host/desktop/RoadOptions.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QMHttpResponse;

namespace host {

class StageRoad;

// One step of the road as printed: "road 12: scene MainMenuScene".
struct RoadStep {
    int number = 0; // from 1
    std::string scene; // the running scene when it was said ("unnamed" when none)
    std::string text;
};

class RoadPlayer {
public:
    explicit RoadPlayer(RoadOptions options);
    ~RoadPlayer();
    RoadPlayer(const RoadPlayer&) = delete;
    RoadPlayer& operator=(const RoadPlayer&) = delete;

    // After launch: starts watching the replies.
    void attach();
    // After each frame; false when the run is over (the scene stands, or its
    // time ran out: see exitCode).
    bool afterFrame(unsigned long frame);
    // Between the frames of a headless run: while a request is out, waits
    // briefly for its completion, so the fixed clock does not race past the
    // transfers; otherwise returns at once.
    void pace();
    // 0, 3 when --until timed out, 4 when the road got stuck.
    int exitCode() const { return exitCode_; }
    // Every step said so far, in order.
    const std::vector<RoadStep>& steps() const { return steps_; }
    // The running scene's name, or its kind for the scenes that have none.
    static std::string sceneName();

    void onResponse(const QMHttpResponse& response);

private:
    void say(const std::string& line);
    void sayServers();
    void watchScene();
    void playUpdate();
    void playServerScene();
    void playLoading();
    void playDialogs();
    // Says why the road can not go on and ends the run with exit code 4; false.
    bool endStuck(const std::string& reason);

    RoadOptions options_;
    bool attached_ = false;
    std::string sceneName_;
    int stage_ = -1; // the update scene's last stage
    int loadingPercent_ = -25; // the last quarter told
    unsigned long waitedFrames_ = 0;
    unsigned long dialogFrames_ = 0;
    // The text of the last question answered, and how often OK was pressed on
    // it since the server last answered one of the watched requests.
    std::string lastQuestion_;
    int questionAnswers_ = 0;
    std::string stuck_;
    bool startPressed_ = false;
    // Replies 57, 58, 56 (sent together) arrived; told once all have.
    unsigned serverReplies_ = 0;
    bool serversSaid_ = false;
    std::unique_ptr<StageRoad> stageRoad_;
    std::vector<RoadStep> steps_;
    int exitCode_ = 0;
    std::chrono::steady_clock::time_point start_;
};

} // namespace host
