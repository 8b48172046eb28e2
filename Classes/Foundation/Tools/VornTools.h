#pragma once
// Small helpers that must come out the same everywhere: text and the compact
// formats of the data tables, numbers with Chinese units, clock strings, the
// expression evaluator of skill descriptions, formation positions, stack blur,
// and the display names of items, equipment properties and skill texts.
// Main thread only; none keeps state but the toast hook.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/Data/Reward.h"
#include "Classes/Data/RichTextPart.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

class QMHeroValue;
namespace engine {
class Node;
}

class VornTools {
public:
    // --- text -------------------------------------------------------------
    // Splits at every character of `delimiters`; empty pieces are dropped.
    static std::vector<std::string> SpliteString(std::string text, std::string delimiters);
    // Every occurrence of `from`, left to right, without overlap. An empty
    // `from` leaves the text as it is.
    static std::string Replace(const std::string& text, const std::string& from, const std::string& to);
    // Literals are UTF-8 already: a plain copy.
    static std::string GBKToUTF8(const char* text);
    static std::string vectorToString(const std::vector<uint8_t>& bytes);
    static int hexstring2Int(const std::string& text);
    // "#RRGGBB"; components the text is too short for read as 0.
    static engine::Color3B string2Color3B(const std::string& text);
    // Runs of text, "{#RRGGBB|coloured text}" and "{hh}" line breaks.
    static std::vector<RichTextPart> string2RichText(const std::string& text);
    // [{"mainType":5,"subType":1,"count":100}, ...]; "" gives no rewards.
    // Text that is not such an array gives no rewards either (logged).
    static std::vector<Reward> string2Rewards(const std::string& json);
    // One reward object; mainType 1 and zeros when the text says nothing.
    static Reward string2Reward(const std::string& json);
    static std::vector<int> stringToVectorInt(const std::string& text); // "1;2;3"
    static std::map<int, int> stringToMapIntInt(const std::string& text); // "1:10,2:20"
    static engine::Vec2 stringToVec2(const std::string& text); // "12.5,40"

    // --- numbers and times ------------------------------------------------
    // 15000 -> "1.5w", 123456789 -> "1.23y"; below 10000 unchanged.
    static std::string numToString(int value);
    // The same with the units 万 and 亿.
    static std::string numToStringForTTF(int value);
    // Format 1 "h:mm:ss", format 2 "total minutes:ss", other formats "".
    static std::string timestampToString(int seconds, int format);
    // The later time falls on a later local calendar day.
    static bool checkNewDay(long earlier, long later);
    // A shop refresh is due: more than a day lies between `last` and `now`,
    // or one of the daily refresh points (seconds after local midnight) lies
    // in (last, now].
    static bool timeOverTimePoint(int last, int now, std::vector<int> points);
    static int getNumLength(int value);
    // `digits` significant digits, halves away from zero: 12500, 2 -> 13000.
    static int roundInt(int value, int digits);
    // Toward zero like a plain cast, but NaN gives 0 and a value outside the int
    // range (bad data, runaway stacking) saturates at the limit instead of being undefined.
    static int truncateToInt(double value);
    // + - * / and parentheses over floats, left to right by priority; a
    // missing operand reads as 0 and unknown characters are skipped.
    static float cal(const std::string& expression);
    // Uniform in [low, high] from a minimal-standard engine seeded with the
    // current second: calls within one second answer the same number.
    static int getRandomNum(int low, int high);
    static int getBitTrueCount(int value);

    // --- battle and screens -----------------------------------------------
    // PvE formation slot 0..5: columns of three from the left, rows from the top.
    static engine::Vec2 getHeroGridPos(int slot);
    // PvP formation slot 0..5 for camp 1 (player) or 4 (arena opponent);
    // (0, 0) for any other camp.
    static engine::Vec2 getPVPHeroGridPos(int slot, int camp);
    // Negative width or height when the rectangles do not overlap.
    static engine::Rect calIntersection(const engine::Rect& a, const engine::Rect& b);
    // Swallows every touch (fixed priority -1000) until unblockAllTouch; calls
    // do not nest, one unblock undoes any number of blocks.
    static void blockAllTouch();
    static void unblockAllTouch();
    // A node with one sprite per digit, frames "Num_<style>_<digit>.png", 29
    // points apart and centred on the node's origin (auto-released).
    static engine::Node* CreateTextAltasByNum(int number, int style);
    // Stack Blur over RGBA pixels in place, rows then columns; radii outside
    // 2..254 leave the pixels unchanged.
    static void stackblur(uint8_t* pixels, int width, int height, int radius);

    // --- display names ----------------------------------------------------
    // A reward item's name; "未知物品" for an unknown kind or a hero or
    // equipment id its table lacks.
    static std::string getItemName(int mainType, int subType);
    static std::string getEquipPropName(int propType);
    static std::string getEquipPropNum(int propType, float value);
    // The description with its placeholders filled for the hero's skill in
    // `slot` (0 main skill, 1 and 2 sub skills); see QMSkillDescFormatter.
    static std::string convertSkillDesc(const std::string& desc, const QMHeroValue& hero, int slot);

    // --- toasts -----------------------------------------------------------
    // Shows the toast of a message code over the running scene, through the
    // hook the UI services install (nothing happens before they do).
    using ToastHook = std::function<void(int code)>;
    static void addToast(int code);
    static void setToastHook(ToastHook hook);
};
