#pragma once
// Plays the road to the main menu headless and says what happens, for
// scripts/run and the start-up measurement: prints each step as it happens
// (scenes, the server address, the manifest and the archive, announcements,
// login, servers, entry, loading progress), plays the player's part where the
// road waits for one (closes each announcement, presses start once a server is
// chosen, answers OK to the transport's retry dialogs), and ends the run when the scene named by --until stands or its
// time is up.
//
// It only watches and presses what a player could: it reaches the game
// through the scenes' own buttons and handlers and the responses every
// observer sees. Main thread only.

#include "host/desktop/RoadOptions.h"

#include <chrono>
#include <string>

class QMHttpResponse;

namespace host {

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
    // 0, or 3 when --until timed out.
    int exitCode() const { return exitCode_; }

    void onResponse(const QMHttpResponse& response);

private:
    void say(const std::string& line);
    void watchScene();
    void playUpdate();
    void playServerScene();
    void playLoading();
    void playDialogs();

    RoadOptions options_;
    bool attached_ = false;
    std::string sceneName_;
    int stage_ = -1; // the update scene's last stage
    int loadingPercent_ = -1;
    unsigned long waitedFrames_ = 0;
    unsigned long dialogFrames_ = 0;
    bool startPressed_ = false;
    int exitCode_ = 0;
    std::chrono::steady_clock::time_point start_;
};

} // namespace host
