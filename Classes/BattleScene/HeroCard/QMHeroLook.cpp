/*
 * Stateless lookups from a hero's attribute values, or from an id, to picture names.
 */
#include "Classes/BattleScene/HeroCard/QMHeroLook.h"

const char* QMHeroLook::rangeIcon(int atkRange) {
    switch (atkRange) {
        case 1: return "c_icon_yinxiong_jin.png";
        case 2: return "c_icon_yinxiong_zhong.png";
        case 3: return "c_icon_yinxiong_yuan.png";
        default: return nullptr;
    }
}

const char* QMHeroLook::attackTypeIcon(int atkType) {
    switch (atkType) {
        case 1: return "c_icon_yinxiong_wu.png";
        case 2: return "c_icon_yinxiong_mo.png";
        default: return nullptr;
    }
}

const char* QMHeroLook::rarityBadge(int rare) {
    switch (rare) {
        case 2: return "c_r.png";
        case 3: return "c_sr.png";
        case 4: return "c_ssr.png";
        case 5: return "c_ur.png";
        default: return nullptr;
    }
}

std::string QMHeroLook::cardFrame(int rare) {
    // The range check also keeps a rarity of 0 from giving "c_h_0.png", which QMHeroCardNode uses
    // as the frame of an empty card.
    if (rare >= 3 && rare <= 5) return "c_h_" + std::to_string(rare) + ".png";
    return "c_h_2.png";
}

// Id 12 gives "pic/icon/icon_12.png". Heroes and skills share this scheme, so equal ids would show
// the same picture.
std::string QMHeroLook::iconPicture(int id) { return "pic/icon/icon_" + std::to_string(id) + ".png"; }
