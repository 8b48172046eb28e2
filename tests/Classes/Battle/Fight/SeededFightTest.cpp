// One seeded fight on the sample game's tables and skeletons, headless at the fixed step:
// a few heroes and the ship against a few enemies. It ends in a win, and the digest of every
// unit's position and hit points per frame is the same on every run (pinned, so that the
// sanitizer build and any accidental change of order or precision are caught).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/Battle/Sandbox/QMBattleSandbox.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "support/SceneFixture.h"
#include "struct.pb.h"

namespace {
constexpr long kSeed = 20261226;
constexpr unsigned kFrameLimit = 60 * 180;
// The last frame's digest of the seeded fight. A change here means the battle plays
// differently: find out why before pinning the new value.
constexpr uint64_t kPinnedDigest = 3313145177403742265ULL;
constexpr unsigned kPinnedFrames = 993;

EnemyValue enemy(int enemyId, int hp, float atk) {
    EnemyValue v;
    v.enemyId = enemyId;
    v.enemyLv = 3;
    v.enemyHp = hp;
    v.enemyAtk = atk;
    return v;
}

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
        state->random.seed(kSeed);
        auto* field = QMBattleSandbox::create();
        scene->addChild(field);
        field->addShip();
        // Three ranged heroes (melee rows carry no bullet in the sample tables).
        const int heroes[][2] = {{10002, 0}, {10003, 1}, {10005, 3}};
        for (const auto& [heroId, slot] : heroes) {
            QMHeroValue value;
            value.setInfo(heroId, 20, 3);
            EXPECT_NE(field->addHero(value, slot), nullptr) << heroId;
        }
        // A melee and a ranged enemy at the ship, a beetle, a plant and a front-row hunter.
        const struct {
            EnemyValue value;
            engine::Vec2 at;
        } enemies[] = {{enemy(20001, 900, 40), {1150, 260}},
                       {enemy(20004, 700, 35), {1250, 420}},
                       {enemy(20003, 800, 45), {1300, 330}},
                       {enemy(20009, 600, 30), {1100, 500}},
                       {enemy(20002, 900, 40), {1350, 380}}};
        for (const auto& e : enemies) EXPECT_NE(field->addEnemy(e.value, e.at), nullptr) << e.value.enemyId;
        field->startFight();

        Outcome out;
        QMBaseShip* ship = state->getShip();
        for (; out.frames < kFrameLimit; ++out.frames) {
            frames(1);
            out.digests.push_back(field->digest());
            if (state->liveEnemies().empty() || ship->isDead()) break;
        }
        out.won = state->liveEnemies().empty() && !ship->isDead();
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
