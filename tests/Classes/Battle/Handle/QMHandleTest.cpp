// Handles to battle objects and the blackboard's one sweep: a handle answers null once its
// object is freed, also when the slot is reused; the sweep takes destroyed bullets, area
// effects and enemies off the field and out of their lists, drops entries already freed, and
// leaves heroes and the ship where they are.

#include <gtest/gtest.h>

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace {
class HandleTest : public ::testing::Test {
protected:
    void SetUp() override { QMGameState::resetInstance(); }
    void TearDown() override {
        QMGameState::resetInstance();
        engine::AutoreleasePool::instance().drain();
    }
    static QMUnit* unit() {
        auto* u = new QMUnit();
        u->init("", "");
        u->autorelease();
        return u;
    }
};

TEST_F(HandleTest, AFreedObjectIsNeverAnsweredEvenWhenItsSlotIsReused) {
    QMHandle<QMUnit> first;
    {
        engine::RefPtr<QMUnit> a = unit();
        first = a.get();
        EXPECT_EQ(first.get(), a.get());
        engine::AutoreleasePool::instance().drain();
        EXPECT_EQ(first.get(), a.get()); // still held
    }
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_TRUE(first.isSet());
    // The next object takes the freed slot; the old handle must not see it.
    engine::RefPtr<QMUnit> b = unit();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_NE(QMHandle<QMUnit>(b.get()), first);
    EXPECT_EQ(QMHandle<QMUnit>().get(), nullptr);
}

TEST_F(HandleTest, SweepTakesDestroyedShotsAndEnemiesOffTheFieldAndLeavesHeroesAndTheShip) {
    engine::RefPtr<engine::Node> field = engine::Node::create();
    QMGameState* state = QMGameState::getInstance();
    QMUnit* hero = unit();
    QMUnit* fallen = unit();
    QMUnit* enemy = unit();
    QMUnit* dying = unit();
    QMUnit* bulletLike = unit();
    QMUnit* aoeLike = unit();
    engine::RefPtr<QMBaseShip> ship = QMBaseShip::create();
    for (QMUnit* u : {hero, fallen, enemy, dying, bulletLike, aoeLike, static_cast<QMUnit*>(ship.get())})
        field->addChild(u);
    state->heroes = {hero, fallen};
    state->enemies = {enemy, dying};
    state->bullets = {bulletLike};
    state->aoes = {aoeLike};
    state->ship = ship.get();
    QMHandle<QMUnit> watched = dying;
    engine::AutoreleasePool::instance().drain();

    for (QMUnit* u : {fallen, dying, bulletLike, aoeLike, static_cast<QMUnit*>(ship.get())}) u->destroy();
    EXPECT_EQ(state->sweep(), 3u);
    engine::AutoreleasePool::instance().drain();

    EXPECT_EQ(watched.get(), nullptr); // off the field, nothing held it: freed
    EXPECT_EQ(state->liveEnemies(), std::vector<QMUnit*>{enemy});
    EXPECT_TRUE(state->bullets.empty());
    EXPECT_TRUE(state->aoes.empty());
    // Heroes and the ship stay listed and on the field, fallen or not.
    EXPECT_EQ(state->liveHeroes(), (std::vector<QMUnit*>{hero, fallen}));
    EXPECT_EQ(state->getShip(), ship.get());
    EXPECT_EQ(fallen->getParent(), field.get());
    EXPECT_EQ(ship->getParent(), field.get());
    EXPECT_EQ(field->getChildrenCount(), 4u);

    // An enemy freed by other means leaves its list at the next sweep.
    field->removeChild(enemy);
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(state->enemies.size(), 1u);
    EXPECT_TRUE(state->liveEnemies().empty());
    EXPECT_EQ(state->sweep(), 1u);
    EXPECT_TRUE(state->enemies.empty());
}
} // namespace

// Values and battle objects keep their own copies of table rows: reloading the static data
// on a new server entry (which frees every row) leaves them readable and unchanged.
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/Value/QMEquipmentValue.h"
#include "Classes/Data/Value/QMHeroValue.h"
#include "engine/platform/FileUtils.h"
#include "struct.pb.h"
#include "support/ProcessState.h"

namespace {
class TableReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::resetProcessState();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(QM_ASSETS_DIR) + "/"});
        QMDataManager::getInstance()->preLoad();
    }
    void TearDown() override { enginetest::resetProcessState(); }
};

TEST_F(TableReloadTest, ValuesReadTheirRowsAfterTheTablesReload) {
    QMHeroValue hero;
    hero.setInfo(10002, 10, 3);
    ASSERT_TRUE(hero.row);
    const std::string name = hero.row->name;
    VevovOveDede::HttpMessage::PBEquip record;
    record.set_uid("e1");
    record.set_equipid(61011);
    record.set_level(1);
    QMEquipmentValue equip;
    equip.setInfo(&record);
    ASSERT_TRUE(equip.row);
    const int rare = equip.row->rare;
    const QMHeroValue copy = hero;

    QMDataManager::getInstance()->preLoad(); // a new server entry: every table is rebuilt
    QMDataManager::getInstance()->preLoad();

    EXPECT_EQ(hero.row->name, name);
    EXPECT_EQ(copy.row->name, name);
    EXPECT_EQ(equip.row->rare, rare);
    EXPECT_NE(hero.row.get(), QMDataManager::getInstance()->m_HeroInfo->getInfoById(10002));
}
} // namespace
