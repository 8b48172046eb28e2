/*
 * Maps a (main type, sub type) pair to display data through one switch, and looks up heroes,
 * fragments and equipment in the tables held by QMDataManager. It touches no nodes: the caller
 * gets a value whose blank fields tell it what to leave alone. Fixed kinds take their texts and
 * pictures from literals here, while table kinds build file names from the entry's rarity and id.
 */
#include "Classes/Foundation/Widgets/QMAwardIconLook.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMEquipmentInfo.h"
#include "Classes/Data/QMHeroInfo.h"

#include <cstdio>

namespace {

// The pattern must hold exactly one %d. The longest one used here stays under 64 characters even
// with the widest int, so nothing is cut off; "c_e_%d.png" with 3 gives "c_e_3.png".
std::string formatted(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

constexpr const char* kPlainFrame = "c_e_1.png";
constexpr const char* kUnknownPicture = "pic/icon/icon_unknow.png";
constexpr const char* kUnknownName = "？？？";

} // namespace

QMAwardIconLook QMAwardIconLook::forReward(int mainType, int subType) {
    QMAwardIconLook look;
    auto plain = [&look](const char* picture, const char* name, const char* description) {
        look.frame = kPlainFrame;
        look.picture = picture;
        look.name = name;
        look.description = description;
    };
    switch (mainType) {
        case 1: plain("pic/icon/icon_exp.png", "经验", "用于提升玩家等级。"); break;
        case 2: break;
        case 3:
            // The picture starts empty because it depends on the sub type. Sub type 2 gets the pvp
            // picture; a sub type such as 3 keeps it empty but still gets frame, name and
            // description.
            plain("", "体力", "挑战关卡或扫荡时消耗的资源。");
            if (subType == 1) look.picture = "pic/icon/icon_power_story.png";
            if (subType == 2) look.picture = "pic/icon/icon_power_pvp.png";
            break;
        case 5:
            switch (subType) {
                case 1: plain("pic/icon/icon_coin.png", "金币", "用于提升英雄等级和技能。"); break;
                case 2: plain("pic/icon/icon_gem.png", "钻石", "用来在招募酒馆中召唤英雄。"); break;
                case 3: plain("pic/icon/icon_honor.png", "荣耀币", "用来在荣耀商店中兑换各种奖励。"); break;
                default: plain(kUnknownPicture, kUnknownName, ""); break;
            }
            break;
        case 6:
        case 7: {
            // Set before the lookup, so a fragment whose hero is not found still carries the mark
            // although portrait stays false.
            look.fragment = mainType == 7;
            const Hero_Info* hero = QMDataManager::getInstance()->m_HeroInfo->getInfoById(subType);
            if (!hero) break;
            look.frame = formatted(mainType == 6 ? "c_e_%d.png" : "c_f_%d.png", hero->rare);
            look.picture = formatted(mainType == 6 ? "pic/icon/icon_%d.png" : "pic/icon/fragIcon_%d.png", hero->id);
            look.name = hero->name;
            look.description = hero->desc;
            look.portrait = true;
            break;
        }
        case 8: {
            const Equipment_Info* equip = QMDataManager::getInstance()->m_EquipmentInfo->getInfoById(subType);
            if (!equip) break;
            look.frame = formatted("c_e_%d.png", equip->rare);
            look.picture = formatted("pic/icon/icon_%d.png", equip->id);
            look.name = equip->name;
            // A borrowed pointer to the table's entry, not a copy. The description stays empty, as
            // refreshDetail writes the property lines from this pointer.
            look.equipment = equip;
            break;
        }
        case 9: plain("pic/icon/icon_ticket.png", "扫荡券", "扫荡关卡时消耗的道具。"); break;
        // Unlike an unknown sub type of main type 5, an unknown main type sets no frame.
        default:
            look.picture = kUnknownPicture;
            look.name = kUnknownName;
            break;
    }
    return look;
}
