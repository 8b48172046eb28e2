/*
 * Turns table text, numbers and times into values and display strings, and computes formation
 * positions, touch blocking and small number sprites. Much of the parsing and arithmetic is handed
 * to QMFieldText, QMNumbers, QMExpression, QMStackBlur and QMSkillDescFormatter, so a change there
 * shows up here. The list, map and vector parsers share SpliteString, while item names and skill
 * texts read their rows through QMDataManager. The touch blocker and the toast hook last between
 * calls, each behind an accessor that creates it on first use.
 */
#include "Classes/Foundation/Tools/VornTools.h"

#include <bit>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include <rapidjson/document.h>

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMFieldText.h"
#include "Classes/Data/QMNumbers.h"
#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/QMExpression.h"
#include "Classes/Foundation/Tools/QMSkillDescFormatter.h"
#include "Classes/Foundation/Tools/QMStackBlur.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NumberCast.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

// The unit is chosen from the integer value, before any rounding; values below 10000, negative
// ones included, get no unit.
std::string formatUnits(int value, const char* tenThousand, const char* hundredMillion) {
    const char* suffix = "";
    float shown = float(value);
    if (value >= 100000000) {
        shown = float(value) / 100000000.0f;
        suffix = hundredMillion;
    } else if (value >= 10000) {
        shown = float(value) / 10000.0f;
        suffix = tenThousand;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", double(shown));
    // Trailing zeros go first, then a bare point: 20000 passes through "2.00" and "2." to "2". The
    // point stops the loop, so 100000 keeps the zero of "10".
    std::string text(buffer);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + suffix;
}

std::tm localTime(time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

time_t localMidnight(time_t t) {
    std::tm day = localTime(t);
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    // Midnight may lie on the other side of a daylight-saving change than `t`; -1 makes mktime
    // work out which offset applies.
    day.tm_isdst = -1;
    return std::mktime(&day);
}

// The process-wide touch blocker. When its dispatcher went away with the
// director (tests replace directors), it is registered with the new one.
engine::RefPtr<engine::EventListener>& touchBlocker() {
    static engine::RefPtr<engine::EventListener> blocker;
    return blocker;
}

VornTools::ToastHook& toastHook() {
    static VornTools::ToastHook hook;
    return hook;
}

} // namespace

std::vector<std::string> VornTools::SpliteString(std::string text, std::string delimiters) {
    return QMFieldText::split(text, delimiters);
}

std::string VornTools::Replace(const std::string& text, const std::string& from, const std::string& to) {
    // An empty `from` would be found at every position without moving `pos` on, and the loop would
    // not end.
    if (from.empty()) return text;
    std::string out;
    size_t pos = 0;
    // The search runs over the original text and resumes behind each hit, so inserted text is not
    // searched again: "aaa" with "aa" to "b" gives "ba".
    for (size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out += to;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

// Null gives an empty string, since std::string must not be built from a null pointer.
std::string VornTools::GBKToUTF8(const char* text) { return text ? std::string(text) : std::string(); }

std::string VornTools::vectorToString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

int VornTools::hexstring2Int(const std::string& text) { return QMFieldText::hexToInt(text); }

engine::Color3B VornTools::string2Color3B(const std::string& text) { return QMFieldText::color3B(text); }

std::vector<RichTextPart> VornTools::string2RichText(const std::string& text) { return QMFieldText::richText(text); }

std::vector<Reward> VornTools::string2Rewards(const std::string& json) { return QMFieldText::rewards(json); }

Reward VornTools::string2Reward(const std::string& json) { return QMFieldText::reward(json); }

std::vector<int> VornTools::stringToVectorInt(const std::string& text) {
    std::vector<int> values;
    // Empty pieces are dropped, so "1;;3" gives two values and an index does not tell the position
    // in the text.
    for (const auto& piece : SpliteString(text, ";")) values.push_back(engine::parseIntSaturating(piece));
    return values;
}

std::map<int, int> VornTools::stringToMapIntInt(const std::string& text) {
    std::map<int, int> values;
    for (const auto& piece : SpliteString(text, ",")) {
        auto kv = SpliteString(piece, ":");
        // A piece without both key and value is skipped. A repeated key keeps its last value:
        // "1:10,1:20" gives 20 for key 1.
        if (kv.size() < 2) continue;
        values[engine::parseIntSaturating(kv[0])] = engine::parseIntSaturating(kv[1]);
    }
    return values;
}

engine::Vec2 VornTools::stringToVec2(const std::string& text) {
    auto pieces = SpliteString(text, ",");
    // A missing component reads as 0, and so does one that does not start with a number, as strtof
    // then returns 0.
    float x = pieces.size() > 0 ? std::strtof(pieces[0].c_str(), nullptr) : 0.0f;
    float y = pieces.size() > 1 ? std::strtof(pieces[1].c_str(), nullptr) : 0.0f;
    return {x, y};
}

std::string VornTools::numToString(int value) { return formatUnits(value, "w", "y"); }

std::string VornTools::numToStringForTTF(int value) { return formatUnits(value, "万", "亿"); }

std::string VornTools::timestampToString(int seconds, int format) {
    char buffer[48];
    if (format == 1) {
        // 3661 seconds give "1:01:01" here and "61:01" in format 2, where the minutes are not
        // wrapped at 60.
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    } else if (format == 2) {
        std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 60, seconds % 60);
    } else {
        return {};
    }
    return buffer;
}

bool VornTools::checkNewDay(long earlier, long later) {
    std::tm a = localTime(time_t(earlier));
    std::tm b = localTime(time_t(later));
    // Comparing the parts separately works only while `later` is not before `earlier`: from 31
    // January to 1 February the day falls but the month rises, and at New Year the year does. With
    // the arguments swapped, a larger day or month alone could still give true.
    return b.tm_year > a.tm_year || b.tm_mon > a.tm_mon || b.tm_mday > a.tm_mday;
}

bool VornTools::timeOverTimePoint(int last, int now, std::vector<int> points) {
    // This also limits what follows to a window of at most 86400 seconds.
    if (long(now) - long(last) > 86400) return true;
    if (now <= last || points.empty()) return false;
    // The first point of the next day closes the window that starts at the
    // last point of today.
    points.push_back(points.front() + 86400);
    const time_t midnight = localMidnight(time_t(last));
    for (int point : points) {
        // The window can run past midnight, so each point is tried on the day of `last` and one
        // day on. With `last` at 23:00 (82800), `now` at 06:00 the next day (108000) and point
        // 18000, the first try is too early, but 18000 + 86400 = 104400 lies inside.
        for (time_t day : {midnight, midnight + 86400}) {
            const long moment = long(day) + point;
            if (moment > last && moment <= now) return true;
        }
    }
    return false;
}

int VornTools::getNumLength(int value) { return QMNumbers::digitCount(value); }

int VornTools::roundInt(int value, int digits) { return QMNumbers::roundInt(value, digits); }

int VornTools::truncateToInt(double value) { return QMNumbers::truncateToInt(value); }

float VornTools::cal(const std::string& expression) { return QMExpression::evaluate(expression); }

int VornTools::getRandomNum(int low, int high) {
    // uniform_int_distribution requires low <= high.
    if (high < low) return low;
    long seed = long(std::time(nullptr) % 2147483647L);
    // A multiplicative generator cannot leave state 0, so seed 0 is replaced by 1.
    std::minstd_rand0 engineOfSecond(seed == 0 ? 1 : uint_fast32_t(seed));
    return std::uniform_int_distribution<int>(low, high)(engineOfSecond);
}

// std::popcount takes unsigned types only; a negative value counts its two's complement bits, so
// -1 gives 32.
int VornTools::getBitTrueCount(int value) { return std::popcount(uint32_t(value)); }

engine::Vec2 VornTools::getHeroGridPos(int slot) {
    // Integer division picks the column and the remainder the row: slot 4 is column 1, row 1.
    return {Constant::HERO_START_POSX + float(slot / 3) * Constant::HERO_SPACE_W,
            Constant::HERO_START_POSY - float(slot % 3) * Constant::HERO_SPACE_H};
}

engine::Vec2 VornTools::getPVPHeroGridPos(int slot, int camp) {
    const float y = Constant::HERO_PVP_START_POSY - float(slot % 3) * Constant::HERO_PVP_SPACE_H;
    // The middle row, slots 1 and 4, stands 50 further toward its own side's screen edge. Camp 4
    // mirrors camp 1 across WIN_WIDTH, hence the opposite signs below.
    const bool setBack = slot == 1 || slot == 4;
    const float column = float(slot / 3) * Constant::HERO_PVP_SPACE_W;
    if (camp == 1) return {Constant::HERO_PVP_START_POSX + column - (setBack ? 50.0f : 0.0f), y};
    if (camp == 4) return {Constant::WIN_WIDTH - Constant::HERO_PVP_START_POSX - column + (setBack ? 50.0f : 0.0f), y};
    return {0.0f, 0.0f};
}

engine::Rect VornTools::calIntersection(const engine::Rect& a, const engine::Rect& b) {
    const float left = std::max(a.getMinX(), b.getMinX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    // Not clamped: spans 0..10 and 15..20 give a width of 10 - 15 = -5, so callers must check the
    // sign.
    return engine::Rect(left, bottom, right - left, top - bottom);
}

void VornTools::blockAllTouch() {
    auto& blocker = touchBlocker();
    if (!blocker) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // Returning true claims the touch; a listener swallows only touches it has claimed.
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        blocker = listener;
    }
    if (!blocker->isRegistered()) {
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(blocker.get(), -1000);
    }
    // Needed on each call, because unblockAllTouch only disables the listener and leaves it
    // registered.
    blocker->setEnabled(true);
}

void VornTools::unblockAllTouch() {
    if (touchBlocker()) touchBlocker()->setEnabled(false);
}

engine::Node* VornTools::CreateTextAltasByNum(int number, int style) {
    auto* node = engine::Node::create();
    const std::string digits = std::to_string(number);
    const int length = int(digits.size());
    // Centre of the first character: 0 for one, -14.5 for two, -29 for three. A minus sign counts
    // in the length and takes up a step, but gets no sprite.
    float x = -29.0f * float(length / 2) + (length % 2 == 0 ? 14.5f : 0.0f);
    for (char c : digits) {
        if (c >= '0' && c <= '9') {
            char frame[48];
            std::snprintf(frame, sizeof frame, "Num_%d_%d.png", style, c - '0');
            if (auto* sprite = engine::Sprite::createWithSpriteFrameName(frame)) {
                sprite->setPosition(x, 0.0f);
                node->addChild(sprite);
            }
        }
        x += 29.0f;
    }
    return node;
}

void VornTools::stackblur(uint8_t* pixels, int width, int height, int radius) {
    QMStackBlur::blur(pixels, width, height, radius);
}

std::string VornTools::getItemName(int mainType, int subType) {
    static const std::string unknown = "未知物品";
    auto* data = QMDataManager::getInstance();
    switch (mainType) {
        case 1: return "经验值";
        case 2: return "等级";
        case 3: return "体力";
        case 5:
            switch (subType) {
                case 1: return "金币";
                case 2: return "钻石";
                case 3: return "荣耀币";
                // An unknown subtype of kind 5 gives an empty name, not the unknown-item text.
                default: return {};
            }
        case 6:
        case 7: {
            const Hero_Info* hero = data->m_HeroInfo->getInfoById(subType);
            if (!hero) return unknown;
            return mainType == 6 ? hero->name : hero->name + "碎片";
        }
        case 8: {
            const Equipment_Info* equip = data->m_EquipmentInfo->getInfoById(subType);
            return equip ? equip->name : unknown;
        }
        case 9: return "扫荡券";
        default: return unknown;
    }
}

std::string VornTools::getEquipPropName(int propType) {
    static const char* const names[] = {"血量：", "物理攻击：", "魔法攻击：", "防御：",
                                        "魔抗：", "闪避率：",   "暴击率：",   "暴击伤害："};
    // Guards the table, whose entry for type 1 is at index 0.
    if (propType < 1 || propType > 8) return {};
    return names[propType - 1];
}

std::string VornTools::getEquipPropNum(int propType, float value) {
    if (propType >= 1 && propType <= 5) return std::to_string(int(value));
    // Types 6 to 8 are fractions shown as percentages, cut rather than rounded: 0.125 gives "12%".
    if (propType >= 6 && propType <= 8) return std::to_string(int(value * 100.0f)) + "%";
    return {};
}

std::string VornTools::convertSkillDesc(const std::string& desc, const QMHeroValue& hero, int slot) {
    auto* data = QMDataManager::getInstance();
    const Hero_Info* row = hero.row ? hero.row : data->m_HeroInfo->getInfoById(hero.heroId);
    const Skill_Info* skill = nullptr;
    if (row && slot >= 0 && size_t(slot) < row->skills.size())
        skill = data->m_SkillInfo->getInfoById(row->skills[size_t(slot)]);
    // skillLevels is keyed from 1 while `slot` counts from 0, so slot 0 reads key 1; a skill
    // without an entry counts as level 0.
    auto level = hero.skillLevels.find(slot + 1);
    const int skillLevel = level == hero.skillLevels.end() ? 0 : level->second;
    // Placeholder numbers start at 1 and valueAt indexes at 0, hence n - 1. With an unknown hero,
    // slot or skill each value is 0 and the text is still converted. The lambda captures locals by
    // reference, so it must not be kept beyond this call.
    return QMSkillDescFormatter::convert(desc, hero.attack + hero.equipAttack,
                                         [&](int n) { return skill ? skill->valueAt(n - 1, skillLevel) : 0.0f; });
}

void VornTools::addToast(int code) {
    // Calling an empty std::function throws, so a code sent before a hook is set is dropped.
    if (toastHook()) toastHook()(code);
}

void VornTools::setToastHook(ToastHook hook) { toastHook() = std::move(hook); }
