// The tutorial on a small guide table of its own: the table of (position,
// event) -> (position, saved position, pause events, overlay), then the touch
// rules of the overlay and a delayed step.

#include "support/ScreenTestKit.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Screens/Guide/QMGuideLayer.h"
#include "Classes/Screens/Guide/QMGuideManager.h"
#include "support/TouchCounter.h"

#include <fstream>
#include <sstream>

namespace {

using screentest::ScreenTest;
namespace pb = VevovOveDede::HttpMessage;

// group, step, stepType, resume point, delay
struct Row {
    int group, step, type;
    bool resume;
    // Rows that leave this out keep 0, so the first step of group 7 is the single delayed one.
    float delay = 0;
};

// Swaps the shipped guide table for a small one, puts the player at a chosen position and records
// what the manager does about it: requests through the fake backend, pause and resume events
// through the observer below.
class GuideManagerTest : public ScreenTest {
protected:
    // The base set-up comes first because it loads the tables that are replaced here. The new file
    // must be written before the cache is purged and the table loaded again, and the manager is
    // fetched last, when its data is in place.
    void SetUp() override {
        ScreenTest::SetUp();
        std::vector<Row> rows;
        // Resume points at 3 and 6 let a resume be told from a plain show: a new player lands on
        // 3, and one at step 4 moves on to 6.
        for (int s = 1; s <= 9; ++s) rows.push_back({1, s, 2, s == 3 || s == 6});
        // A group of one row, so its first step is also its last.
        rows.push_back({3, 1, 1, false});
        // Steps 6 and 7 are left out on purpose, as are 4 and 5 of group 13 below, so that the
        // jumps from 5 to 8 and from 3 to 6 have a gap to cross.
        for (int s : {1, 2, 3, 4, 5, 8}) rows.push_back({5, s, 2, false});
        for (int s : {1, 2, 3, 6}) rows.push_back({13, s, 2, false});
        rows.push_back({7, 1, 2, false, 1.5f});
        rows.push_back({7, 2, 2, false});
        std::ostringstream json;
        json << "[";
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            // The comma goes before each row but the first, which keeps the array valid JSON.
            json << (i ? "," : "") << "{\"groupId\":" << r.group << ",\"step\":" << r.step << ",\"stepType\":" << r.type
                 << ",\"isResumePoint\":" << (r.resume ? 1 : 0)
                 << ",\"posX\":640,\"posY\":360,\"sizeX\":200,\"sizeY\":100,\"handPosX\":660,\"handPosY\":340"
                 << ",\"isShowTxt\":1,\"tipPosX\":640,\"tipPosY\":560,\"tipTxt\":\"tip\",\"delay\":" << r.delay << "}";
        }
        json << "]";
        // The stream below does not create missing directories, so they have to exist first.
        std::filesystem::create_directories(writable / "data");
        // The stream is a temporary: it is flushed and closed at the end of this statement, so
        // load() reads a complete file.
        std::ofstream(writable / "data" / "SD_Guide.json") << json.str();
        engine::FileUtils::getInstance()->purgeCachedEntries(); // the fixture's tables were read from the assets
        QMDataManager::getInstance()->m_GuideInfo->load();
        for (int id : {EVENT_GAME_PAUSE, EVENT_GAME_RESUME}) {
            ObserverCenter::getInstance()->addObserver(this, &GuideManagerTest::onGameEvent, id);
        }
        guide = QMGuideManager::getInstance();
    }
    // The observers were registered with this fixture's address, and the test framework destroys
    // the fixture after its test, so they are removed here. The manager goes first, while the base
    // fixture is still up.
    void TearDown() override {
        QMGuideManager::resetInstance();
        for (int id : {EVENT_GAME_PAUSE, EVENT_GAME_RESUME}) ObserverCenter::getInstance()->removeObserver(this, id);
        ScreenTest::TearDown();
    }
    void onGameEvent(int id, void*) { gameEvents.push_back(id == EVENT_GAME_PAUSE ? "pause" : "resume"); }
    // Writes the position where the player's records keep it and lets the manager read it back, as
    // it would on loading a saved game. The type is set too because operator[] may have just
    // created an empty record.
    void place(int group, int step) {
        auto& records = PlayerNetData::getInstance()->m_GameRecords;
        records[GAME_GUIDE_TYPE].set_type(GAME_GUIDE_TYPE);
        records[GAME_GUIDE_TYPE].set_count(group);
        records[GAME_GUIDE_INDEX].set_type(GAME_GUIDE_INDEX);
        records[GAME_GUIDE_INDEX].set_count(step);
        guide->load();
    }
    // "group:step" of every request 64 sent so far.
    std::vector<std::string> saves() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < backend.posts.size(); ++i) {
            auto e = backend.envelope(i);
            pb::ReqUpdateGuideStepData body;
            // Other requests share the list, so the id is checked first; UnpackTo() also fails
            // when the payload is of another message type. Order is kept, so callers can compare
            // the whole list.
            if (e && e->requstid() == RequestId::ReqUpdateGuideStep && e->data().UnpackTo(&body)) {
                out.push_back(std::to_string(body.guidetype()) + ":" + std::to_string(body.guideindex()));
            }
        }
        return out;
    }
    QMGuideManager* guide = nullptr;
    std::vector<std::string> gameEvents;
};

TEST_F(GuideManagerTest, TriggersTapsAndResumesMoveThePositionAsTheTableSays) {
    enum Kind { Show, Resume, Tap };
    const struct {
        const char* name;
        int group, step;
        Kind kind;
        // For Show, arg is the trigger; for Resume, it is the group and delta the number of steps
        // to move. Tap uses neither.
        int arg, delta;
        int groupAfter, stepAfter;
        // A save names the step just finished, not the new one: a tap at 1:1 saves "1:1" and moves
        // to 1:2. The end of a group saves the start of the next, so a tap at 1:9 gives "2:0".
        std::vector<std::string> saved;
        std::vector<std::string> events;
        bool overlay;
    } cases[] = {
        {"a new player resumes at the first resume point", 0, 0, Show, 0, 0, 1, 3, {}, {}, true},
        {"resume from a later step", 1, 4, Show, 0, 0, 1, 6, {}, {}, true},
        {"an even group ignores the resume", 2, 0, Show, 0, 0, 2, 0, {}, {}, false},
        {"trigger 3 in group 1 does nothing", 1, 2, Show, 3, 0, 1, 2, {}, {}, false},
        {"trigger 3 in group 2 starts group 3; its last step saves at once", 2, 0, Show, 3, 0, 4, 0, {"4:0"}, {}, true},
        {"trigger 9 pauses the battle", 8, 0, Show, 9, 0, 9, 1, {}, {"pause"}, true},
        {"trigger 15 starts nothing", 14, 0, Show, 15, 0, 14, 0, {}, {}, false},
        {"a tap advances one step and saves", 1, 1, Tap, 0, 0, 1, 2, {"1:1"}, {}, true},
        {"a tap on step 7 of group 1 resumes the battle", 1, 7, Tap, 0, 0, 1, 8, {"1:7"}, {"resume"}, true},
        {"a tap on the last step ends the group", 1, 9, Tap, 0, 0, 2, 0, {"2:0"}, {"resume"}, false},
        {"group 5 skips from step 5 to 8", 5, 5, Tap, 0, 0, 5, 8, {"5:5"}, {}, true},
        {"group 13 skips from step 3 to 6", 13, 3, Tap, 0, 0, 13, 6, {"13:3"}, {}, true},
        {"resume by 2 to step 7 of group 1 pauses", 1, 5, Resume, 1, 2, 1, 7, {}, {"pause"}, true},
        {"resume of another group is ignored", 1, 5, Resume, 3, 1, 1, 5, {}, {}, false},
        {"resume past the last row keeps the step advanced", 1, 9, Resume, 1, 1, 1, 10, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.posts.clear();
        gameEvents.clear();
        // Drops the overlay left by the previous case, which would otherwise spoil the overlay
        // check of this one.
        guide->clean();
        place(c.group, c.step);
        // A tap needs its step on screen first.
        if (c.kind == Tap) guide->show();
        // Cleared a second time so that requests sent while setting the case up don't count as
        // saves. Events are not cleared again, so one raised by show() would fail the case.
        backend.posts.clear();
        if (c.kind == Show) {
            int trigger = c.arg;
            ObserverCenter::getInstance()->notify(EVENT_SHOW_GUIDE, &trigger);
        } else if (c.kind == Resume) {
            ResumeGuidePayload resume{c.arg, c.delta};
            ObserverCenter::getInstance()->notify(EVENT_RESUME_GUIDE, &resume);
        } else {
            // Stands in for the tap itself; the tests below go through real touches.
            guide->showNext();
        }
        EXPECT_EQ(guide->getGroup(), c.groupAfter);
        EXPECT_EQ(guide->getStep(), c.stepAfter);
        EXPECT_EQ(saves(), c.saved);
        EXPECT_EQ(gameEvents, c.events);
        EXPECT_EQ(guide->getGuideLayer() != nullptr, c.overlay);
        // The flag and the overlay must agree in each case, including those where nothing starts.
        EXPECT_EQ(guide->GetIsInGuide(), c.overlay);
    }
}

TEST_F(GuideManagerTest, OnlyTheHighlightTakesTouchesAndATapThereAdvances) {
    int below = 0;
    // The counter sits in the running scene and shows whether a touch got past the overlay.
    enginetest::addTouchCounter(running(), below);
    place(1, 1);
    guide->show();
    frames(1);
    // The highlight of the test rows is 200 by 100 with its position at (640, 360), far from this
    // point.
    tapAt(engine::Vec2(100, 100));
    EXPECT_EQ(below, 0) << "outside the highlight: swallowed";
    EXPECT_EQ(guide->getStep(), 1);
    tapAt(engine::Vec2(640, 360));
    EXPECT_EQ(below, 1) << "inside: the game's control gets it";
    EXPECT_EQ(guide->getStep(), 2) << "and the tutorial advances";
}

TEST_F(GuideManagerTest, ADelayedStepBlocksEveryTouchWhileHiddenThenShows) {
    int below = 0;
    enginetest::addTouchCounter(running(), below);
    // Trigger 7 starts group 7 from the position 6:0, which leads to 7:1, the row with the delay
    // of 1.5 seconds.
    place(6, 0);
    int trigger = 7;
    ObserverCenter::getInstance()->notify(EVENT_SHOW_GUIDE, &trigger);
    QMGuideLayer* layer = guide->getGuideLayer();
    ASSERT_NE(layer, nullptr);
    frames(1);
    EXPECT_FALSE(layer->isVisible());
    // This point is inside the highlight and would pass once the step shows, so the delay alone is
    // what blocks it.
    tapAt(engine::Vec2(640, 360));
    EXPECT_EQ(below, 0);
    EXPECT_EQ(guide->getStep(), 1) << "no advance while hidden";
    seconds(1.5f);
    EXPECT_TRUE(layer->isVisible());
    tapAt(engine::Vec2(640, 360));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(guide->getStep(), 2);
}

} // namespace
