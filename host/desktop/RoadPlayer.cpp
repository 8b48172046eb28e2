/*
 * Follows the game from launch by two inputs: watched server replies come in through onResponse,
 * and afterFrame looks at the running scene once a frame. Both report through say, which numbers,
 * stores and optionally prints each step. Where a scene waits for the player, the play functions
 * count frames as reading time and then press. afterFrame also hands over to a StageRoad when a
 * stage was asked for, and decides whether the run goes on. attach has to come before the frames,
 * since it starts the clock for the time-out.
 */
#include "host/desktop/RoadPlayer.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Screens/Loading/QMLoadingScene.h"
#include "Classes/Screens/Server/QMBillboardDialog.h"
#include "Classes/Screens/Server/QMServerScene.h"
#include "Classes/Screens/Update/QMUpdateResource.h"
#include "Classes/Screens/WorldMap/QMWorldMapScene.h"
#include "Classes/BattleScene/Pve/QMPveScene.h"
#include "host/desktop/RoadDialog.h"
#include "host/desktop/StageRoad.h"
#include "engine/app/Director.h"
#include "engine/base/TaskQueue.h"
#include "engine/input/TouchInjector.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"

#include "message.pb.h"

#include <cmath>
#include <cstdio>

namespace host {
namespace {

namespace pb = VevovOveDede::HttpMessage;

// The replies of the road that are worth a line.
constexpr int kWatched[] = {65, 55, 73, 1, 2, 3, 72, 57, 58, 56, 5, 24, 25};
// Replies 57, 58 and 56 as bits of serverReplies_.
constexpr unsigned kServerList = 1, kServerZones = 2, kLastServer = 4, kAllServerReplies = 7;
// Frames a player takes to read a screen before pressing on.
constexpr unsigned long kReadingFrames = 20;
// OK pressed this many times on one question, with no request taken by the
// server in between, and it is asked again: the road can not get past it.
constexpr int kMaxSameQuestion = 3;

} // namespace

RoadPlayer::RoadPlayer(RoadOptions options) : options_(std::move(options)) {}

// The observer centre was given this object in attach, so every watched id is taken back before
// the object goes; without attach there is nothing to remove.
RoadPlayer::~RoadPlayer() {
    if (attached_) {
        for (int id : kWatched) ObserverCenter::getInstance()->removeServerObserver(this, id);
    }
}

void RoadPlayer::attach() {
    start_ = std::chrono::steady_clock::now();
    // After the screens (priority 0): the player state and the scenes have
    // taken the reply when it is told.
    for (int id : kWatched) ObserverCenter::getInstance()->addServerObserver(this, &RoadPlayer::onResponse, id, 1);
    attached_ = true;
}

// A scene's own name wins; the type is asked only when that is empty. No scene and an unknown
// nameless scene both give "unnamed", so watchScene sees no change between them.
std::string RoadPlayer::sceneName() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return "unnamed";
    if (!scene->getName().empty()) return scene->getName();
    if (dynamic_cast<QMWorldMapScene*>(scene)) return QMWorldMapScene::kSceneName;
    if (dynamic_cast<QMPveScene*>(scene)) return "PveScene";
    return "unnamed";
}

// The step is stored even when nothing is printed, so steps() is complete without --print-road.
// The scene is asked afresh, because a reply can arrive before watchScene has noticed a change.
void RoadPlayer::say(const std::string& line) {
    steps_.push_back(RoadStep{static_cast<int>(steps_.size()) + 1, sceneName(), line});
    if (!options_.printRoad) return;
    std::printf("road %d: %s\n", steps_.back().number, line.c_str());
    // Flushed line by line, so a script reading through a pipe sees each step when it happens.
    std::fflush(stdout);
}

// Tells the three server replies as one line, once all three bits are set: 57 and 58 give 1 | 2 =
// 3, and 56 adds 4 to make 7. Their order of arrival therefore does not show.
void RoadPlayer::sayServers() {
    if (serversSaid_ || serverReplies_ != kAllServerReplies) return;
    serversSaid_ = true;
    PlayerNetData* player = PlayerNetData::getInstance();
    say("server list of " + std::to_string(player->m_AllServers.size()) + " servers in " +
        std::to_string(player->m_BigServers.size()) +
        " zones; last server used: " + std::to_string(player->m_LastLoginServerId));
}

void RoadPlayer::onResponse(const QMHttpResponse& r) {
    // A refusal returns before the question count is cleared, so a dialog that keeps coming back
    // after refused requests still reaches the limit in playDialogs.
    if (r.rstCode != 0) {
        say("reply " + std::to_string(r.responseId) + " refused with code " + std::to_string(r.rstCode));
        return;
    }
    // The server took a request: a question asked again now is a new one.
    lastQuestion_.clear();
    questionAnswers_ = 0;
    PlayerNetData* player = PlayerNetData::getInstance();
    switch (r.responseId) {
        case 65: say("server address " + HttpTool::getInstance()->getBaseAddress()); break;
        case 55:
            if (const auto* m = r.body<pb::OnReqUserStaticData>()) {
                say("manifest of " + std::to_string(QMUpdateResource::readManifest(*m).tables.size()) + " tables");
            }
            break;
        case 73:
            if (const auto* b = r.body<pb::OnReqBillboardData>()) {
                say(std::to_string(b->announcements_size()) + " announcements");
            }
            break;
        case 1: say("guest login"); break;
        case 2: say("registered and logged in"); break;
        case 3: say("account login"); break;
        case 72: say("publisher login"); break;
        case 57:
        case 58:
        case 56:
            serverReplies_ |= r.responseId == 57 ? kServerList : r.responseId == 58 ? kServerZones : kLastServer;
            sayServers();
            break;
        case 5:
            say("entered server " + std::to_string(player->m_ServerId) + "; fetching " +
                std::to_string(QMServerLogic::getInstance()->getNetDataCountTotal()) + " player-state replies");
            break;
        case 24: say("the server let the stage begin"); break;
        case 25: say("the server took the stage's result"); break;
        default: break;
    }
}

// The reading time starts over with each change of scene name. sceneName_ begins empty, so the
// first scene is told as well.
void RoadPlayer::watchScene() {
    const std::string name = sceneName();
    if (name != sceneName_) {
        sceneName_ = name;
        waitedFrames_ = 0;
        say("scene " + name);
    }
}

void RoadPlayer::playUpdate() {
    auto* update = dynamic_cast<QMUpdateResource*>(engine::Director::getInstance()->getRunningScene());
    if (!update) return;
    const int stage = static_cast<int>(update->getStage());
    // The stage is compared each frame and told only when it changes; otherwise a long download
    // would repeat its line every frame.
    if (stage == stage_) return;
    stage_ = stage;
    switch (update->getStage()) {
        case QMUpdateResource::Stage::Downloading: say("a table differs: downloading the data archive"); break;
        case QMUpdateResource::Stage::Leaving:
            // Leaving with nothing installed says nothing, since no archive was put in place.
            if (!update->getInstalled().empty()) {
                say("data archive checked and installed: " + std::to_string(update->getInstalled().size()) + " tables");
            }
            break;
        case QMUpdateResource::Stage::Failed: say("the data update failed; waiting for the retry"); break;
        default: break;
    }
}

void RoadPlayer::playServerScene() {
    auto* scene = dynamic_cast<QMServerScene*>(engine::Director::getInstance()->getRunningScene());
    if (!scene) return;
    ++waitedFrames_;
    for (engine::Node* child : scene->getChildren()) {
        auto* billboard = dynamic_cast<QMBillboardDialog*>(child);
        // One announcement is closed per call, on the 21st frame of waiting. The count then
        // restarts, so the next announcement, or the start button, gets its own reading time.
        // Returning at once also ends the walk over the children after a callback that may change
        // them.
        if (billboard && billboard->isOpen() && billboard->getCloseButton()->isEnabled() &&
            waitedFrames_ > kReadingFrames) {
            say("announcement read and closed");
            waitedFrames_ = 0;
            billboard->onBtnCloseCallback(nullptr);
            return;
        }
    }
    if (!startPressed_ && scene->getStartButton()->isVisible() && scene->getSelectedServerId() > 0 &&
        waitedFrames_ > kReadingFrames) {
        // Set before the handler runs, so the button is not pressed again on the following frames
        // while the scene is still up.
        startPressed_ = true;
        // A reply that never came is not waited for: the start is the player's.
        serverReplies_ = kAllServerReplies;
        // With all bits forced, this tells the server list before the start line unless it was
        // told already; replies arriving later can not repeat it.
        sayServers();
        say("start pressed on server " + std::to_string(scene->getSelectedServerId()));
        scene->onStartGameBtnPressed();
    }
}

void RoadPlayer::playDialogs() {
    // A retry or notice dialog of the transport: the player reads it and
    // answers OK (a resend, or the way back to the login scene).
    QMCommonDialog* dialog = openQuestion(engine::Director::getInstance()->getRunningScene());
    if (!dialog) {
        dialogFrames_ = 0;
        return;
    }
    // The count runs only while a question is open. Frames 1 to 60 are waited out and the 61st
    // answers; the count then restarts, so the same dialog gets another 61 frames before the next
    // OK.
    if (++dialogFrames_ <= kReadingFrames * 3) return;
    dialogFrames_ = 0;
    const std::string question = questionText(dialog);
    // A new text, or a reply taken since the last OK, starts a new count. The same text is
    // answered three times, with questionAnswers_ going 1, 2, 3; when it is due a fourth time,
    // stuck_ is set instead and afterFrame ends the run.
    if (questionAnswers_ == 0 || question != lastQuestion_) {
        lastQuestion_ = question;
        questionAnswers_ = 0;
    } else if (questionAnswers_ >= kMaxSameQuestion) {
        stuck_ = "a dialog asks \"" + question + "\" again after OK was pressed " + std::to_string(questionAnswers_) +
                 " times";
        return;
    }
    ++questionAnswers_;
    say("a dialog asks; OK pressed");
    engine::ui::Button* ok = dialog->getOkButton();
    const engine::Size size = ok->getContentSize();
    // A touch in the middle of the button, in world coordinates, goes through the input path
    // instead of calling the dialog's handler directly.
    engine::TouchInjector().tap(ok->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

// The return value is what afterFrame passes on to stop the run, so callers can return this call
// directly.
bool RoadPlayer::endStuck(const std::string& reason) {
    say("the road is stuck: " + reason);
    std::fprintf(stderr, "quillmere: the road is stuck on %s: %s\n", sceneName_.c_str(), reason.c_str());
    exitCode_ = 4;
    return false;
}

void RoadPlayer::playLoading() {
    auto* loading = dynamic_cast<QMLoadingScene*>(engine::Director::getInstance()->getRunningScene());
    if (!loading) return;
    // In quarters: how the replies fall into frames depends on the server's speed.
    const int percent = static_cast<int>(std::floor(loading->getBar()->getPercent()));
    // Every quarter passed is told, even when one frame jumps over several: at 60 percent the
    // first call says 0, 25 and 50. Starting from -25 is what makes 0% a step of its own.
    while (loadingPercent_ < 100 && percent >= loadingPercent_ + 25) {
        loadingPercent_ += 25;
        say("loading " + std::to_string(loadingPercent_) + "%");
    }
}

bool RoadPlayer::afterFrame(unsigned long) {
    // Comes first, so a new scene is told before anything done in it, and sceneName_ is current
    // for the checks below.
    watchScene();
    // With --server alone nothing is pressed: the scenes wait for a real player.
    const bool playing = options_.printRoad || !options_.until.empty() || options_.playsStage();
    if (playing) {
        playUpdate();
        playServerScene();
        playLoading();
        playDialogs();
        if (!stuck_.empty()) return endStuck(stuck_);
    }
    if (options_.playsStage()) {
        // Created at the first main menu and kept from then on, because the stage road leads
        // through other scenes before it returns here.
        if (!stageRoad_ && sceneName_ == "MainMenuScene") {
            stageRoad_ = std::make_unique<StageRoad>(options_.stageChapterId, options_.stageId,
                                                     [this](const std::string& line) { say(line); });
        }
        if (stageRoad_) {
            stageRoad_->play();
            if (!stageRoad_->stuck().empty()) return endStuck(stageRoad_->stuck());
        }
    }
    // The time-out belongs to --until. Without it the run goes on, even after a stage is done,
    // unless the road gets stuck.
    if (options_.until.empty()) return true;
    // With a stage the main menu is passed twice, and only the visit after the stage counts. This
    // is checked before the clock, so a scene that stands on the last frame still succeeds.
    if (sceneName_ == options_.until && (!options_.playsStage() || (stageRoad_ && stageRoad_->isDone()))) {
        say(options_.until + " stands");
        return false;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    if (elapsed.count() > options_.timeout()) {
        std::fprintf(stderr, "quillmere: %s did not stand within %g s (the running scene is %s)\n",
                     options_.until.c_str(), options_.timeout(), sceneName_.c_str());
        exitCode_ = 3;
        return false;
    }
    return true;
}

void RoadPlayer::pace() {
    // Only while a request is out: otherwise the next frame has work already.
    if (HttpTool::getInstance()->liveCount() > 0) {
        engine::Director::getInstance()->getTaskQueue()->waitForTasks(std::chrono::milliseconds(5));
    }
}

} // namespace host
