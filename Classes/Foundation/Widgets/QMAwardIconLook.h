#pragma once
// What a reward icon shows for one (main type, sub type): the rarity frame,
// the item picture, the name and the description. Both reward icons draw from
// this one table, so a full icon and a compact one never disagree.
//
// An empty field means "leave it as it is": main type 2 changes nothing, and
// a hero or equipment id that its table lacks leaves frame, picture and name
// as they were.

#include <string>

struct Equipment_Info;

class QMAwardIconLook {
public:
    static QMAwardIconLook forReward(int mainType, int subType);

    std::string frame; // sprite frame of "sp_frame"
    std::string picture; // picture file of "sp_icon"
    std::string name; // "txt_name"
    std::string description; // one plain line; empty for none
    // Equipment: its properties make the description, one line each.
    const Equipment_Info* equipment = nullptr;
    // Heroes and fragments found in the hero table: their pictures are drawn
    // at a fixed width and the detail panel is laid out for a portrait.
    bool portrait = false;
    // Fragments show the fragment mark.
    bool fragment = false;
};
