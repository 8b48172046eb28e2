#pragma once
// The pictures that stand for a hero's attributes, shared by every view of a
// hero (cards, popups, the hero screens), so they always agree. Sprite-frame
// names unless said otherwise; null where a value has no picture (the caller
// then leaves its sprite as it was).

#include <string>

class QMHeroLook {
public:
    // atkRange 1 near, 2 middle, 3 far.
    static const char* rangeIcon(int atkRange);
    // atkType 1 physical, 2 magic.
    static const char* attackTypeIcon(int atkType);
    // The rarity badge: 2 "c_r.png" up to 5 "c_ur.png".
    static const char* rarityBadge(int rare);
    // The prepare menus' card frame: 3, 4, 5 their own, any other rarity "c_h_2.png".
    static std::string cardFrame(int rare);
    // The small square picture of a hero, skill or piece of equipment (a file).
    static std::string iconPicture(int id);
};
