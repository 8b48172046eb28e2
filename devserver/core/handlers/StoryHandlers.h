#pragma once
// Story stages and dungeons: start and result (24, 25; 59, 60), sweep (26), chapter boxes (27, 28) and
// the newly-opened mark (29). A result is accepted only for the battle the player started.

#include "devserver/core/HandlerTable.h"
#include "devserver/core/ServerRandom.h"

namespace devserver {

class StoryHandlers {
public:
    static void registerAll(HandlerTable& table);
    // The awards a stage or dungeon row gives: each reward entry drops by its first-clear or repeat
    // chance (percent, or per ten thousand when above 100) with an amount between its min and max.
    static std::vector<VevovOveDede::HttpMessage::PBReward>
    drawRewards(const GameData& data, const std::vector<StageRewardRef>& refs, bool firstClear, ServerRandom& rng);
};

} // namespace devserver
