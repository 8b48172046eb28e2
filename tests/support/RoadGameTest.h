#pragma once
// The game started from its app-init entry point the way the desktop host
// starts it (assets, a writable folder, the host bridge, the server address,
// the fixed clock) and played by the host's road player, for tests of the road
// from start-up against an in-process dev server:
//
//   class MyRoadTest : public enginetest::RoadGameTest {};
//   TEST_F(MyRoadTest, ...) {
//       server = std::make_unique<devserver::DevServer>(enginetest::testServerOptions());
//       ASSERT_TRUE(server->start());
//       host::RoadOptions road;
//       road.until = "MainMenuScene";
//       EXPECT_EQ(playRoad(road, root / "writable"), 0);
//   }
//
// Every singleton is fresh before and after each case; the scratch folder
// `root` is empty at the start and removed at the end. Link the host's road
// player (qm_road_player) with qm_game and devserver_core.

#include "support/ProcessState.h"
#include "support/TempFolder.h"

#include "Classes/Foundation/App/QMAppDelegate.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Host/QMDesktopHost.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "devserver/core/DevServer.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "host/desktop/RoadPlayer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace enginetest {

class RoadGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::UserDefault::setInMemory(true);
        resetProcessState();
        root = testTempFolder("road_game");
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override {
        JniFunc::setHost(nullptr);
        QMAppDelegate::setSeedClock({});
        QMUIManager::clearRegistrations();
        resetProcessState();
        if (server) server->stop();
        std::filesystem::remove_all(root);
    }

    // Launches the game against `server` with `writable` as its writable
    // folder and the game's generator seeded with `seed` (unset: the time),
    // then plays frame by frame, `during` after each, until the player ends the
    // run. The player's exit code; its steps are kept in `steps`.
    int playRoad(const host::RoadOptions& road, const std::filesystem::path& writable,
                 const std::function<void()>& during = {}) {
        std::filesystem::create_directories(writable);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setSearchPaths({QM_ASSETS_DIR});
        files->setWritablePath(writable.string());
        desktop.setBaseAddressProvider([] { return HttpTool::getInstance()->getBaseAddress(); });
        JniFunc::setHost(&desktop);
        EXPECT_TRUE(HttpTool::getInstance()->setServerAddr("127.0.0.1", server->port()));
        if (seed) {
            const long fixed = *seed;
            QMAppDelegate::setSeedClock([fixed] { return static_cast<std::time_t>(fixed); });
        }
        quillmere_app_init();
        engine::Director* director = engine::Director::getInstance();
        director->setClock(engine::Director::Clock::Fixed);
        EXPECT_TRUE(QMAppDelegate::getInstance()->applicationDidFinishLaunching());
        host::RoadPlayer player(road);
        player.attach();
        for (unsigned long frame = 1;; ++frame) {
            director->mainLoop();
            if (!player.afterFrame(frame)) break;
            if (during) during();
            player.pace();
        }
        steps = player.steps();
        return player.exitCode();
    }

    std::filesystem::path root;
    std::unique_ptr<devserver::DevServer> server;
    std::optional<long> seed;
    std::vector<host::RoadStep> steps;
    QMDesktopHost desktop;
};

} // namespace enginetest
