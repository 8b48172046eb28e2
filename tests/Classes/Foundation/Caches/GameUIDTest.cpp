/*
 * Checks that a counter of unique ids never repeats a number across restarts. Drawing only moves
 * the count in memory; the last number reaches the user defaults at the next frame or when the
 * counter is reset. A new counter goes on from that stored stamp.
 */
#include "Classes/Foundation/Tools/GameUID.h"
#include "engine/platform/UserDefault.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

class Uid : public enginetest::SceneFixture {
protected:
    Uid() : SceneFixture({QM_ASSETS_DIR}) {}

    void SetUp() override {
        engine::UserDefault::setInMemory(true);
        SceneFixture::SetUp();
    }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
};

TEST_F(Uid, AFreshInstallDrawsTwoThenThreeAndStoresThemAtTheNextFrame) {
    GameUID* uid = GameUID::getInstance();
    // With no stamp stored, the count starts from 1, so the first id is 2.
    EXPECT_EQ(uid->genUID(), 2);
    EXPECT_EQ(uid->genUID(), 3);
    EXPECT_FALSE(store()->hasKey(GameUID::kStampKey));
    frames(1);
    EXPECT_EQ(store()->getIntegerForKey(GameUID::kStampKey), 3);
    EXPECT_FALSE(uid->isDirty());
}

TEST_F(Uid, DrawingGoesOnFromTheStoredStamp) {
    store()->setIntegerForKey(GameUID::kStampKey, 41);
    EXPECT_EQ(GameUID::getInstance()->genUID(), 42);
}

TEST_F(Uid, IdsDrawnJustBeforeTheCounterGoesAwayAreNotHandedOutAgain) {
    EXPECT_EQ(GameUID::getInstance()->genUID(), 2);
    // No frame has run, so the reset itself must store the pending 2; otherwise the next counter
    // would draw 2 again.
    GameUID::resetInstance();
    EXPECT_EQ(store()->getIntegerForKey(GameUID::kStampKey), 2);
    EXPECT_EQ(GameUID::getInstance()->genUID(), 3);
}

} // namespace
