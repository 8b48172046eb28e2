#pragma once
// The road on from the main menu into one normal story stage and back, played
// as a player would: the battle building, the chapter's area on the world map,
// the stage's flag, "start" on the stage dialog and on the prepare menu (OK
// when it asks about a team below the player's limit), auto
// battle (where the stage offers none, each main skill tapped as it is ready),
// the result dialog's main button, and home to the main menu. It
// follows a tutorial overlay by tapping its highlight, and says each step, the
// waves as they come, the result and the rewards.
//
// It only taps what is on screen (through the real touch dispatcher) and
// reads the screens' state; a screen it does not know is waited on. A press
// that changes nothing, made again and again, ends the road (stuck()).
//
//   StageRoad road(110001, 1, say);
//   every frame once the main menu stood: road.play();  until road.isDone()
//
// Main thread only.

#include <functional>
#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine
class QMMainMenuScene;
class QMPveBattleMenu;
class QMPveScene;
class QMWorldMapScene;

namespace host {

class StageRoad {
public:
    using Say = std::function<void(const std::string&)>;
    // Frames a player looks at a screen before pressing on.
    static constexpr unsigned long kReadingFrames = 20;
    // Frames the result dialog is looked at once its count-up is over.
    static constexpr unsigned long kResultFrames = 90;
    // Frames between two skills cast by touch.
    static constexpr unsigned long kTouchFrames = 10;
    // The same press this many times in a row without the screen moving on
    // (or without anything there to press): stuck.
    static constexpr int kMaxRepeats = 5;

    StageRoad(int chapterId, int stageId, Say say);
    ~StageRoad();
    StageRoad(const StageRoad&) = delete;
    StageRoad& operator=(const StageRoad&) = delete;

    // One frame of the player's part (after the director's frame).
    void play();
    // Back at the main menu after the stage's result.
    bool isDone() const { return leg_ == Leg::Done; }
    // Why the road cannot go on; empty while it can.
    const std::string& stuck() const { return stuck_; }

    void onWave(int eventId, void* payload);

private:
    enum class Leg { ToStage, Battle, Home, Done };

    bool followGuide();
    void playMainMenu(QMMainMenuScene* menu);
    void playWorldMap(QMWorldMapScene* map);
    void playBattle(QMPveScene* battle);
    void fightByTouch(QMPveBattleMenu* menu);
    void sayResult();
    // Taps `node` once the player has read the screen; false while waiting.
    bool press(engine::Node* node, const std::string& what);
    // A new situation on screen: the player reads it first.
    void look(const std::string& situation);

    int chapterId_;
    int stageId_;
    Say say_;
    Leg leg_ = Leg::ToStage;
    std::string situation_;
    unsigned long readFrames_ = 0;
    std::string lastPress_;
    int repeats_ = 0;
    bool lastTapMissed_ = false;
    bool resultSaid_ = false;
    bool touchFight_ = false;
    unsigned long touchFrames_ = 0;
    std::string stuck_;
};

} // namespace host
