#pragma once
// Fixed numbers of the battlefield layout (design units of the 1280 x 720
// screen), the chapter id tags, the pay-order states and the tutorial's special
// steps. Tuning values that designers change live in the game-config table
// instead.

namespace Constant {

// The enemy side of the battlefield.
inline constexpr float ENEMY_AREA_LEFT = 360.0f;
inline constexpr float ENEMY_AREA_BOTTOM = 200.0f;
inline constexpr float ENEMY_AREA_WIDTH = 920.0f;
inline constexpr float ENEMY_AREA_HEIGHT = 400.0f;
// Offsets from ENEMY_AREA_LEFT: ranged enemies stop at line one, the range
// marker sits at line two. The debug line tool may override both.
inline constexpr float ENEMY_AREA_LINE_ONE = 520.0f;
inline constexpr float ENEMY_AREA_LINE_TWO = 720.0f;

// Hero formation of story and dungeon battles: columns of three slots.
inline constexpr float HERO_START_POSX = 75.0f;
inline constexpr float HERO_START_POSY = 510.0f;
inline constexpr float HERO_SPACE_W = 150.0f;
inline constexpr float HERO_SPACE_H = 150.0f;
// Formation of arena and tower battles, mirrored for the opponent.
inline constexpr float HERO_PVP_START_POSX = 200.0f;
inline constexpr float HERO_PVP_START_POSY = 460.0f;
inline constexpr float HERO_PVP_SPACE_W = 200.0f;
inline constexpr float HERO_PVP_SPACE_H = 100.0f;

inline constexpr float SHIP_WIDTH = 360.0f;
inline constexpr float SHIP_HEIGHT = 720.0f;
inline constexpr float PVP_AREA_DISTANCE_ONE = 200.0f;
inline constexpr float PVP_AREA_DISTANCE_TWO = 600.0f;

// Beyond these a bullet or unit has left the map.
inline constexpr float MAP_LEFT_BOARD = -200.0f;
inline constexpr float MAP_RIGHT_BOARD = 1500.0f;
inline constexpr float MAP_TOP_BOARD = 800.0f;
inline constexpr float MAP_BOTTOM_BOARD = -100.0f;

inline constexpr float WIN_WIDTH = 1280.0f;
inline constexpr float WIN_HEIGHT = 720.0f;
inline constexpr float PI = 3.14159274f;

// Chapter id = tag * 1000 + chapter number (110001 is the first normal chapter).
inline constexpr int ID_TAG_CHAPTER = 110;
inline constexpr int ID_TAG_CHAPTER_HARD = 120;

// Pay-order states reported by the server while a top-up is delivered.
inline constexpr int ORDER_STATUS_CREATED = 0;
inline constexpr int ORDER_STATUS_WAITTING = 1;
inline constexpr int ORDER_STATUS_ERROR_INCOMPLETE = 6;
inline constexpr int ORDER_STATUS_SUCCEED = 10;
inline constexpr int ORDER_STATUS_FINISH = 100;
inline constexpr int ORDER_STATUS_FAILED = -1;
inline constexpr int ORDER_STATUS_CANCEL = -2;

// Steps of tutorial group 1 at which the player fires a main skill.
inline constexpr int SPECIAL_RELEASE_SKILL_GUIDE1 = 7;
inline constexpr int SPECIAL_RELEASE_SKILL_GUIDE2 = 9;

} // namespace Constant
