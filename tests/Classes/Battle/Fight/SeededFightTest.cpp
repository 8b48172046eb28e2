// One seeded fight on the sample game's tables and skeletons, headless at the fixed step:
// a few heroes and the ship against a few enemies. It ends in a win, and the digest of every
// unit's position and hit points per frame is the same on every run (pinned, so that the
// sanitizer build and any accidental change of order or precision are caught).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/Battle/Sandbox/QMBattleSandbox.h"
#include "Classes/Battle/Sandbox/QMBattleScenario.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "support/SceneFixture.h"
#include "struct.pb.h"

namespace {
constexpr long kSeed = QMBattleScenario::kSeed;
constexpr unsigned kFrameLimit = 60 * 180;
// The last frame's digest of the seeded fight. A change here means the battle plays
// differently: find out why before pinning the new value.
constexpr uint64_t kPinnedDigest = 3313145177403742265ULL;
constexpr unsigned kPinnedFrames = 998;

class SeededFightTest : public enginetest::SceneFixture {
protected:
    SeededFightTest() : SceneFixture({std::string(QM_ASSETS_DIR) + "/"}) {}

    void SetUp() override {
        SceneFixture::SetUp();
        QMDataManager::getInstance()->preLoad();
        auto info = std::make_unique<VevovOveDede::HttpMessage::PBUserBaseInfo>();
        info->set_level(5);
        PlayerNetData::getInstance()->m_BaseInfo = std::move(info);
    }

    struct Outcome {
        std::vector<uint64_t> digests;
        bool won = false;
        bool shipAlive = false;
        unsigned frames = 0;
        int bullets = 0;
    };

    // Builds the field from the seed and fights until one side is gone.
    Outcome fight() {
        QMGameState::resetInstance();
        QMGameState* state = QMGameState::getInstance();
        auto* field = QMBattleSandbox::create();
        scene->addChild(field);
        QMBattleScenario::build(field, QMBattleScenario::Kind::SeededFight, kSeed);
        EXPECT_EQ(state->liveHeroes().size(), 3u);
        EXPECT_EQ(state->liveEnemies().size(), 5u);

        Outcome out;
        QMBaseShip* ship = state->getShip();
        for (; out.frames < kFrameLimit; ++out.frames) {
            frames(1);
            out.digests.push_back(field->digest());
            if (QMBattleScenario::isOver()) break;
        }
        out.won = QMBattleScenario::isWon();
        out.shipAlive = !ship->isDead();
        out.bullets = field->getBulletsBuilt();
        field->removeFromParent();
        state->reset();
        frames(1);
        return out;
    }
};

TEST_F(SeededFightTest, EndsInAWinAndReplaysFrameForFrame) {
    const Outcome first = fight();
    EXPECT_TRUE(first.won) << "after " << first.frames << " frames";
    EXPECT_TRUE(first.shipAlive);
    EXPECT_GT(first.bullets, 10);
    EXPECT_LT(first.frames, kFrameLimit);

    const Outcome second = fight();
    ASSERT_EQ(second.digests.size(), first.digests.size());
    for (size_t i = 0; i < first.digests.size(); ++i) ASSERT_EQ(second.digests[i], first.digests[i]) << "frame " << i;
    EXPECT_EQ(first.frames, kPinnedFrames);
    EXPECT_EQ(first.digests.back(), kPinnedDigest);
}
} // namespace
