#pragma once
// Where the battle's dialogs lead the player out of a battle: worked out as a
// value from the battle state (so the rules are plain to test), then taken
// through the scene navigator with go().
//
//   QMBattleExit::leaveBattle(*QMGameState::getInstance()).go();

#include "Classes/Proto/GameEnums.h"

class QMGameState;

struct QMBattleExit {
    enum class Target {
        Stay, // nowhere: the battle scene stays
        Dungeons, // the dungeon screen
        WorldMap, // the world map at storyType and chapterId
        MainMenu,
        Tower,
        HeroList,
        Gacha,
    };

    Target target = Target::Stay;
    StoryType storyType = STORY_NORMAL;
    int chapterId = 0;
    // After the move, EVENT_RESUME_GUIDE {group, 1} for this tutorial group; 0 raises nothing.
    int resumeGuideGroup = 0;

    // Leaving a PvE battle without a result: a dungeon goes back to the
    // dungeons, anything else to the world map of the battle's chapter.
    static QMBattleExit leaveBattle(const QMGameState& state);
    // The result dialog's main button: a dungeon back to the dungeons, the
    // tower to the tower, a story stage to its chapter, or when it opened a new
    // stage to the tutorial's next place or the next stage's chapter.
    static QMBattleExit afterResult(const QMGameState& state);
    // The defeat tips' shortcuts 1 to 4: heroes, gacha, heroes, the first hard chapter.
    static QMBattleExit shortcut(int button);

    void go() const;

    bool operator==(const QMBattleExit&) const = default;
};
