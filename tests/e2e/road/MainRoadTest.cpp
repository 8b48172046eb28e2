// The road from the app-init entry point to the main menu against the dev
// server, played the way scripts/run plays it (the host's road player): on a
// fresh writable directory with every table in step, and again with one table
// changed on the server, which brings the archive down, checked and installed.

#include "support/RoadGameTest.h"
#include "support/TestServerOptions.h"

#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MainRoadTest : public enginetest::RoadGameTest {
protected:
    void SetUp() override {
        RoadGameTest::SetUp();
        fs::create_directories(root / "served");
        fs::copy(QM_ASSETS_DIR "/data", root / "served", fs::copy_options::recursive);
    }

    // Starts the server on the served copy, then the game as the desktop host
    // does, and plays until the main menu stands.
    bool playToTheMainMenu(int faultyRequest = -1, devserver::Fault fault = {}) {
        devserver::DevServerOptions options = enginetest::testServerOptions(7);
        options.dataDir = (root / "served").string();
        server = std::make_unique<devserver::DevServer>(options);
        if (!server->start()) return false;
        if (faultyRequest >= 0) server->setFault(faultyRequest, fault);
        host::RoadOptions road;
        road.until = "MainMenuScene";
        road.timeoutSeconds = 20;
        road.printRoad = std::getenv("QM_PRINT_ROAD") != nullptr;
        return playRoad(road, root / "writable") == 0 &&
            engine::Director::getInstance()->getRunningScene()->getName() == "MainMenuScene";
    }
};

TEST_F(MainRoadTest, AFreshInstallWithMatchingTablesReachesTheMainMenu) {
    ASSERT_TRUE(playToTheMainMenu());
    PlayerNetData* player = PlayerNetData::getInstance();
    EXPECT_FALSE(player->m_Guid.empty());
    ASSERT_NE(player->m_BaseInfo, nullptr);
    EXPECT_GT(player->m_ServerId, 0);
    QMServerLogic* logic = QMServerLogic::getInstance();
    EXPECT_EQ(logic->getNetDataCount(), logic->getNetDataCountTotal());
    EXPECT_FALSE(fs::exists(root / "writable" / "data" / "sd.zip")) << "nothing to download";
}

TEST_F(MainRoadTest, OneTableChangedOnTheServerIsDownloadedCheckedAndInstalled) {
    const fs::path hero = root / "served" / "SD_Hero.json";
    std::string changed = readFile(hero);
    changed += "\n"; // the same records, other bytes: another digest
    std::ofstream(hero, std::ios::binary) << changed;

    ASSERT_TRUE(playToTheMainMenu());
    const fs::path installed = root / "writable" / "data" / "SD_Hero.json";
    ASSERT_TRUE(fs::exists(installed));
    EXPECT_EQ(readFile(installed), changed);
    EXPECT_TRUE(fs::exists(root / "writable" / "data" / "sd.zip"));
    EXPECT_EQ(readFile(root / "writable" / "data" / "SD_Skill.json"), readFile(root / "served" / "SD_Skill.json"));
}

TEST_F(MainRoadTest, ADroppedReplyOnTheWayIsAnsweredInItsRetryDialogAndTheRoadGoesOn) {
    ASSERT_TRUE(playToTheMainMenu(56, {devserver::FaultKind::Drop, 0, 0, 1}));
    EXPECT_EQ(server->requestCount(56), 2u) << "the refused try and the resend";
}

} // namespace
