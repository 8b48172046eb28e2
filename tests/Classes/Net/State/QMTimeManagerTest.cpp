// Power regeneration on the server clock, driven by the real scheduler frame by frame, and
// the pass that runs at once when the game returns from the background.

#include <gtest/gtest.h>

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/State/QMTimeManager.h"
#include "Classes/Net/State/StateFixture.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

namespace {
using namespace statetest;

// Counts the events the regeneration raises.
class EventCounter {
public:
    EventCounter() {
        ObserverCenter::getInstance()->addObserver(this, &EventCounter::onEvent, EVENT_LOCAL_POWER_CHANGED);
        ObserverCenter::getInstance()->addObserver(this, &EventCounter::onEvent, EVENT_INFO_CHANGE);
    }
    ~EventCounter() {
        ObserverCenter::getInstance()->removeObserver(this, EVENT_LOCAL_POWER_CHANGED);
        ObserverCenter::getInstance()->removeObserver(this, EVENT_INFO_CHANGE);
    }
    void onEvent(int id, void*) { (id == EVENT_INFO_CHANGE ? infoChanged : powerChanged) += 1; }

    int powerChanged = 0;
    int infoChanged = 0;
};

class TimeManagerTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        valuetest::standardTables(m_files).load(); // story and arena every 6 min, tower period 0
        m_events = std::make_unique<EventCounter>();
    }
    void TearDown() override {
        QMTimeManager::resetInstance();
        m_events.reset();
        StateTest::TearDown();
    }

    pb::PBPower& pool(PowerType type, int count, int max, int refreshTime) {
        pb::PBPower p;
        p.set_type(type);
        p.set_count(count);
        p.set_max(max);
        p.set_refreshtime(refreshTime);
        player()->m_Powers[type] = p;
        return player()->m_Powers[type];
    }

    // One pass at server time `now`.
    void passAt(int64_t now) {
        m_deviceNow = now;
        QMTimeManager::getInstance()->timingPower(0.0f);
    }

    EventCounter& events() { return *m_events; }

    std::unique_ptr<EventCounter> m_events;
};

TEST_F(TimeManagerTest, PointsFallDueAtWholeMultiplesOfThePeriod) {
    const pb::PBPower& story = pool(POWER_STORY, 3, 10, 1000);
    struct Step {
        int now;
        int count;
        int refreshTime;
        int events;
    };
    const Step steps[] = {
        {1079, 3, 1000, 0}, // 1000 and 1079 both lie in period 2
        {1080, 4, 1080, 1},
        {1439, 4, 1080, 1},
        {1440, 5, 1440, 2},
    };
    for (const Step& s : steps) {
        passAt(s.now);
        EXPECT_EQ(story.count(), s.count) << "now " << s.now;
        EXPECT_EQ(story.refreshtime(), s.refreshTime) << "now " << s.now;
        EXPECT_EQ(events().powerChanged, s.events) << "now " << s.now;
    }
}

TEST_F(TimeManagerTest, SeveralPeriodsArriveInOneStepClampedAtMax) {
    const pb::PBPower& story = pool(POWER_STORY, 9, 10, 1000);
    passAt(2000); // period 5 against period 2: 3 points earned
    EXPECT_EQ(story.count(), 10);
    EXPECT_EQ(story.refreshtime(), 2000);
    EXPECT_EQ(events().powerChanged, 1);
}

TEST_F(TimeManagerTest, AFullPoolKeepsItsRefreshTimeAndIsCreditedOnceBelowMax) {
    pb::PBPower& story = pool(POWER_STORY, 10, 10, 1000);
    passAt(2200);
    EXPECT_EQ(story.count(), 10);
    EXPECT_EQ(story.refreshtime(), 1000);
    EXPECT_EQ(events().powerChanged, 0);

    story.set_count(7);
    passAt(2200); // 4 periods since 1000, clamped to 3
    EXPECT_EQ(story.count(), 10);
    EXPECT_EQ(story.refreshtime(), 2200);
}

TEST_F(TimeManagerTest, EachPoolThatGainsRaisesItsOwnEvent) {
    pool(POWER_STORY, 10, 10, 1000);
    const pb::PBPower& arena = pool(POWER_PVP, 1, 5, 1000);
    passAt(1080);
    EXPECT_EQ(arena.count(), 2);
    EXPECT_EQ(events().powerChanged, 1);

    // A clock behind the last step (device clock turned back) gives nothing.
    passAt(500);
    EXPECT_EQ(arena.count(), 2);
    EXPECT_EQ(events().powerChanged, 1);
}

TEST_F(TimeManagerTest, AZeroOrMissingPeriodSkipsThePoolAndLogsOnce) {
    const pb::PBPower& tower = pool(POWER_TOWER, 0, 5, 1000); // "Restore_Tower_Power" is 0
    const pb::PBPower& arena = pool(POWER_PVP, 0, 5, 1000);
    engine::LogCapture log;
    passAt(5000);
    passAt(9000);
    EXPECT_EQ(tower.count(), 0);
    EXPECT_EQ(tower.refreshtime(), 1000);
    EXPECT_EQ(arena.count(), 5) << "the other pools still regenerate";
    EXPECT_EQ(log.count("Restore_Tower_Power"), 1u);

    valuetest::TableFiles noConfig; // every key missing
    noConfig.load();
    passAt(20000);
    EXPECT_EQ(tower.count(), 0);
}

TEST_F(TimeManagerTest, RunsOnTheSchedulerUntilStopped) {
    const pb::PBPower& story = pool(POWER_STORY, 0, 10, 0);
    m_deviceNow = 359;
    QMTimeManager* timer = QMTimeManager::getInstance();
    timer->start();
    EXPECT_TRUE(timer->isRunning());
    engine::Director* director = engine::Director::getInstance();
    director->stepFrames(3);
    EXPECT_EQ(story.count(), 0);

    m_deviceNow = 360;
    director->stepFrames(1);
    EXPECT_EQ(story.count(), 1);

    timer->stop();
    EXPECT_FALSE(timer->isRunning());
    m_deviceNow = 3600;
    director->stepFrames(5);
    EXPECT_EQ(story.count(), 1);
}

// Back from the background: minutes have passed on the server clock, the points arrive in
// one pass at once (timer running or not), and the screens are told to refresh.
TEST_F(TimeManagerTest, ReturnFromTheBackgroundCreditsAtOnceAndRaisesInfoChange) {
    const pb::PBPower& story = pool(POWER_STORY, 2, 20, 360);
    EventCounter& counted = events();
    player()->m_TimeOffset = 30; // the server runs 30 s ahead of the device
    m_deviceNow = 360 - 30;
    QMTimeManager* timer = QMTimeManager::getInstance();
    timer->appEnterBackground();
    m_deviceNow += 25 * 60; // 25 minutes later: 4 whole periods
    timer->appEnterForeground();
    EXPECT_EQ(story.count(), 6);
    EXPECT_EQ(story.refreshtime(), 360 + 25 * 60);
    EXPECT_EQ(counted.powerChanged, 1);
    EXPECT_EQ(counted.infoChanged, 1);

    m_deviceNow += 6 * 60;
    timer->appEnterForeground();
    EXPECT_EQ(story.count(), 7);
    EXPECT_EQ(counted.infoChanged, 2);

    // With no pools at all the pass changes nothing but still tells the screens.
    player()->clearPower();
    timer->appEnterForeground();
    EXPECT_EQ(counted.powerChanged, 2);
    EXPECT_EQ(counted.infoChanged, 3);
}

TEST(QMTimeManagerFormat, SecondToString) {
    EXPECT_EQ(QMTimeManager::SecondToString(3725, 1), "1:02:05");
    EXPECT_EQ(QMTimeManager::SecondToString(3725, 2), "62:05");
    EXPECT_EQ(QMTimeManager::SecondToString(3725, 3), std::nullopt);
}

TEST(QMTimeManagerFormat, CalPowerRecoverCountsPeriodBoundaries) {
    EXPECT_EQ(QMTimeManager::calPowerRecover(1000, 1079, 360), 0);
    EXPECT_EQ(QMTimeManager::calPowerRecover(1000, 1080, 360), 1);
    EXPECT_EQ(QMTimeManager::calPowerRecover(1000, 2000, 360), 3);
    EXPECT_EQ(QMTimeManager::calPowerRecover(2000, 1000, 360), -3);
    EXPECT_EQ(QMTimeManager::calPowerRecover(1000, 2000, 0), 0);
}
} // namespace
