// The desktop host playing the whole road against the dev server: start-up to
// the main menu, on into chapter 1 stage 1, its battle, result and rewards, and
// back to the main menu; the same road on every run; the ways it ends when it
// can not go on; a lost battle; a picture of each step.

#include "support/RoadGameTest.h"
#include "support/TestServerOptions.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/BattleScene/Pve/PvePhase.h"
#include "Classes/BattleScene/Pve/QMPveController.h"
#include "Classes/BattleScene/Pve/QMPveScene.h"
#include "Classes/BattleScene/Hud/QMGameUILayer.h"
#include "Classes/BattleScene/Menus/QMPvePrepareMenu.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/render/EglContext.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/HostOptions.h"

#include "message.pb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
namespace pb = VevovOveDede::HttpMessage;

class HostRoadTest : public enginetest::RoadGameTest {
protected:
    void startServer() {
        server = std::make_unique<devserver::DevServer>(enginetest::testServerOptions(7));
        ASSERT_TRUE(server->start());
    }
    std::string serverUrl() const { return "http://127.0.0.1:" + std::to_string(server->port()) + "/"; }

    // One run of the program with a fresh writable folder, as scripts/run
    // starts it; the printed road without the "road N: " prefixes.
    std::vector<std::string> hostRun(const std::vector<std::string>& extra, int& code) {
        const fs::path writable = root / ("writable" + std::to_string(++runs_));
        fs::create_directories(writable);
        std::vector<std::string> args = {"--assets",     QM_ASSETS_DIR, "--writable", writable.string(),
                                         "--server",     serverUrl(),   "--until",    "MainMenuScene",
                                         "--print-road", "--seed",      "3"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        auto options = host::parseHostOptions(args, error);
        EXPECT_TRUE(options) << error;
        if (!options) return {};
        ::testing::internal::CaptureStdout();
        code = host::DesktopHost(*options).run();
        std::istringstream out(::testing::internal::GetCapturedStdout());
        std::vector<std::string> road;
        for (std::string line; std::getline(out, line);) {
            if (line.rfind("road ", 0) == 0) road.push_back(line.substr(line.find(": ") + 2));
        }
        enginetest::resetProcessState();
        return road;
    }

    // The road player alone on the game as the host starts it, with `during`
    // after each frame; the steps said.
    std::vector<std::string> playerRun(const std::function<void()>& during) {
        host::RoadOptions road;
        road.until = "MainMenuScene";
        road.timeoutSeconds = 60;
        EXPECT_TRUE(host::parseStage("1-1", road.stageChapterId, road.stageId));
        seed = 3;
        EXPECT_EQ(playRoad(road, root / "writable", during), 0);
        std::vector<std::string> said;
        for (const host::RoadStep& step : steps) said.push_back(step.text);
        return said;
    }

    // The index of the first step from `from` that starts with `text`, or -1.
    static int find(const std::vector<std::string>& road, const std::string& text, int from = 0) {
        for (int i = std::max(from, 0); i < static_cast<int>(road.size()); ++i) {
            if (road[static_cast<size_t>(i)].rfind(text, 0) == 0) return i;
        }
        return -1;
    }
    static std::string joined(const std::vector<std::string>& road) {
        std::string all;
        for (const std::string& line : road) all += "  " + line + "\n";
        return all;
    }
    size_t seen(int requestId) const {
        const auto requests = server->requestsSeen();
        return static_cast<size_t>(
            std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.requestId == requestId; }));
    }

    int runs_ = 0;
};

TEST_F(HostRoadTest, OneRunGoesFromStartUpIntoChapterOneStageOneAndBackToTheMainMenu) {
    startServer();
    int code = -1;
    const std::vector<std::string> road = hostRun({"--stage", "1-1"}, code);
    ASSERT_EQ(code, 0) << joined(road);

    // Each step after the one before it, the whole way.
    int at = 0;
    for (const char* step : {"scene MainMenuScene",
                             "main menu: battle pressed",
                             "scene WorldMapScene",
                             "world map: chapter 1 opened",
                             "chapter map: stage 1-1 chosen",
                             "stage dialog 1-1: start pressed",
                             "scene PveScene",
                             "prepare menu: ",
                             "the server let the stage begin",
                             "wave 1/3",
                             "wave 2/3",
                             "wave 3/3",
                             "the server took the stage's result",
                             "won after 3 of 3 waves",
                             "reward ",
                             "result dialog: ",
                             "scene WorldMapScene",
                             "chapter map: home pressed",
                             "scene MainMenuScene",
                             "back at the main menu after stage 1-1",
                             "MainMenuScene stands"}) {
        const int next = find(road, step, at);
        ASSERT_GE(next, 0) << "\"" << step << "\" after step " << at << " in\n" << joined(road);
        at = next + 1;
    }
    EXPECT_EQ(at, static_cast<int>(road.size())) << "the run ends when the main menu stands again";
    // The first stage offers no auto battle: its skills were cast by touch.
    EXPECT_GE(find(road, "battle menu: no auto battle on this stage"), 0) << joined(road);
    EXPECT_GE(find(road, "touch: the main skill of "), 0) << joined(road);
    EXPECT_EQ(seen(pb::ReqStartStory), 1u);
    EXPECT_EQ(seen(pb::ReqSubmitStoryResult), 1u);
}

TEST_F(HostRoadTest, EveryRunPrintsTheSameRoad) {
    // The fixed step and the seeds make the road one: how fast the server
    // answers changes nothing that is printed (the server's own address aside).
    std::vector<std::string> first, second;
    for (std::vector<std::string>* road : {&first, &second}) {
        startServer();
        int code = -1;
        *road = hostRun({"--stage", "1-1"}, code);
        ASSERT_EQ(code, 0) << joined(*road);
        server->stop();
        server.reset();
        for (std::string& line : *road) {
            if (line.rfind("server address ", 0) == 0) line = "server address";
        }
    }
    EXPECT_EQ(first, second);
}

TEST_F(HostRoadTest, ARoadThatCanNotGoOnEndsWithItsReason) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int request; // a fault on this request, or 0
        devserver::Fault fault;
        int code;
        const char* lastStep; // the step that begins the end of the road
    };
    const Case cases[] = {
        {"a locked stage", {"--stage", "1-5"}, 0, {}, 4, "the road is stuck: stage 1-5 is locked"},
        // Refused once: the player reads the error, says OK and presses start again.
        {"a refused start",
         {"--stage", "1-1"},
         pb::ReqStartStory,
         {devserver::FaultKind::ResultCode, 0, 2001, 1},
         0,
         "MainMenuScene stands"},
        {"a scene that never stands", {"--until", "TowerScene", "--timeout", "2"}, 0, {}, 3, "scene MainMenuScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startServer();
        if (c.request != 0) server->setFault(c.request, c.fault);
        int code = -1;
        const std::vector<std::string> road = hostRun(c.args, code);
        EXPECT_EQ(code, c.code) << joined(road);
        EXPECT_GE(find(road, c.lastStep), 0) << joined(road);
        if (c.request != 0) {
            EXPECT_GE(find(road, "reply 24 refused"), 0) << joined(road);
            EXPECT_GE(find(road, "prepare menu: ", find(road, "reply 24 refused")), 0) << "pressed again";
        }
        server->stop();
        server.reset();
    }
}

TEST_F(HostRoadTest, AServerThatRefusesEveryRequestIsAStuckRoadOnceItsQuestionComesBack) {
    // As with another program on the server's port: every request fails, and
    // every OK on the retry dialog brings the same question back.
    const struct {
        const char* name;
        devserver::FaultKind refusal;
    } cases[] = {
        {"HTTP status 500", devserver::FaultKind::Http500},
        {"a body that is no reply", devserver::FaultKind::Garbage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startServer();
        server->setFault(devserver::FaultInjector::kAllRequests, {c.refusal, 0, 0, -1});
        int code = -1;
        const std::vector<std::string> road = hostRun({"--timeout", "120"}, code);
        EXPECT_EQ(code, 4) << "stuck, not timed out:\n" << joined(road);
        const int stuck = find(road, "the road is stuck: a dialog asks \"");
        ASSERT_GE(stuck, 0) << joined(road);
        EXPECT_NE(road[static_cast<size_t>(stuck)].find("\" again after OK was pressed 3 times"), std::string::npos)
            << road[static_cast<size_t>(stuck)];
        EXPECT_EQ(std::count(road.begin(), road.end(), "a dialog asks; OK pressed"), 3) << joined(road);
        EXPECT_EQ(stuck + 1, static_cast<int>(road.size())) << "the run ends there";
        server->stop();
        server.reset();
    }
}

TEST_F(HostRoadTest, ATeamBelowThePlayersLimitIsAskedAboutAndTheRoadGoesOn) {
    startServer();
    bool thinned = false;
    const std::vector<std::string> road = playerRun([&thinned] {
        // The player takes all but one hero off the team before starting.
        auto* battle = dynamic_cast<QMPveScene*>(engine::Director::getInstance()->getRunningScene());
        if (thinned || !battle || battle->getController()->getCurStateId() != PVE_PREPARE) return;
        QMPvePrepareMenu* prepare = battle->getHud()->getPrepareMenu();
        if (!prepare->isOpen() || prepare->isClosing()) return;
        for (int i = QMPvePrepareMenu::kSlots - 1; i >= 0 && prepare->getInBattleHeroCount() > 1; --i) {
            if (prepare->getSlotHero(i) != nullptr) prepare->removeHeroInGrid(i);
        }
        prepare->refreshGrid();
        thinned = true;
    });
    ASSERT_TRUE(thinned);
    const int asked = find(road, "prepare menu asks \"上场人数未满，是否继续战斗？\"; OK pressed");
    ASSERT_GE(asked, 0) << joined(road);
    EXPECT_GE(find(road, "prepare menu: 1 heroes in the team; start pressed"), 0) << joined(road);
    EXPECT_GT(find(road, "the server let the stage begin", asked), asked) << joined(road);
    EXPECT_GE(find(road, "back at the main menu after stage 1-1", asked), 0) << joined(road);
    EXPECT_EQ(seen(pb::ReqStartStory), 1u);
}

TEST_F(HostRoadTest, ALostBattleShowsItsResultAndTheRoadStillGoesHome) {
    startServer();
    const std::vector<std::string> road = playerRun([] {
        auto* battle = dynamic_cast<QMPveScene*>(engine::Director::getInstance()->getRunningScene());
        QMBaseShip* ship = QMGameState::getInstance()->getShip();
        if (battle && battle->getController()->getCurStateId() == PVE_BATTLE && ship) ship->setDead(true);
    });
    const int lost = find(road, "lost after ");
    ASSERT_GE(lost, 0) << joined(road);
    EXPECT_EQ(find(road, "no rewards", lost), lost + 1) << joined(road);
    EXPECT_GE(find(road, "result dialog: 返回 pressed", lost), 0) << joined(road);
    EXPECT_GE(find(road, "back at the main menu after stage 1-1", lost), 0) << joined(road);
    EXPECT_EQ(PlayerNetData::getInstance()->getStageRecord(STORY_NORMAL, 110001, 1)->stagestate(), 1)
        << "the stage stays open";
}

TEST_F(HostRoadTest, WithScreenshotsEachStepIsAPictureNamedByItsNumberAndScene) {
    std::string error;
    if (!engine::EglContext::create(error)) GTEST_SKIP() << "EGL can not start here: " << error;
    startServer();
    const fs::path shots = root / "shots";
    int code = -1;
    // Each step is drawn by the software renderer: the wall-clock guard of the road allows for a slow machine
    // (or a sanitizer build); the road itself runs on the fixed clock.
    const std::vector<std::string> road =
        hostRun({"--until", "LoadingScene", "--screenshot", shots.string(), "--timeout", "300"}, code);
    ASSERT_EQ(code, 0) << joined(road);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(shots)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), road.size()) << joined(road);
    EXPECT_EQ(files.front(), "step-001-StartScene.png");
    EXPECT_EQ(files.back(),
              "step-" + std::string(road.size() < 10 ? "00" : "0") + std::to_string(road.size()) + "-LoadingScene.png");
    for (const std::string& file : files) EXPECT_GT(fs::file_size(shots / file), 1000u) << file;
}

} // namespace
