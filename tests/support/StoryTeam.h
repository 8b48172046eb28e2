#pragma once
// The player of the whole-battle tests and the battle benchmark: level 20 (six
// heroes allowed) with the sample heroes 10001 to 10006 at level 20, three
// stars and every skill at level 3, all six in story team 1.

#include "Classes/Net/State/PlayerNetData.h"
#include "message.pb.h"

#include <memory>

namespace support {

inline void giveStoryTeamOfSix() {
    namespace pb = VevovOveDede::HttpMessage;
    PlayerNetData* player = PlayerNetData::getInstance();
    player->m_BaseInfo = std::make_unique<pb::PBUserBaseInfo>();
    player->m_BaseInfo->set_level(20);
    pb::PBTeam team;
    team.set_teamtype(TEAM_STORY);
    team.set_teamidx(1);
    for (int slot = 1; slot <= 6; ++slot) {
        pb::PBHero hero;
        hero.set_heroid(10000 + slot);
        hero.set_level(20);
        hero.set_star(3);
        for (int skill = 1; skill <= 3; ++skill) (*hero.mutable_skilllevels())[skill] = 3;
        player->addHero(hero);
        (*team.mutable_slots())[slot] = hero.heroid();
    }
    player->m_StoryTeams[1] = team;
}

} // namespace support
