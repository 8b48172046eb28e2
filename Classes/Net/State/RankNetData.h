#pragma once

#include <map>
#include <memory>

#include "Classes/Proto/GameEnums.h"
#include "Classes/Net/State/StateSingleton.h"
#include "struct.pb.h"

// The rank lists, received page by page: per list type, the entries keyed and ordered by
// rank. The server-response logic stores each page (page 0 first clears the type and
// records the player's own rank); the rank-list dialog reads and clears them.
//
// A type may be present with an empty inner map (after clearRank, or after a reader used
// the map's insert-on-access lookup); readers treat that as "not fetched yet".
//
// Main thread only.
class RankNetData {
public:
    using PBRankListUserBaseInfo = VevovOveDede::HttpMessage::PBRankListUserBaseInfo;
    using RankList = std::map<int, std::unique_ptr<PBRankListUserBaseInfo>>;

    static RankNetData* getInstance();
    // Destroys the instance; the next getInstance starts empty. For tests.
    static void resetInstance();

    std::map<RankListType, RankList> m_RankLists;
    // The player's own rank per type, from the first page of each list; carried.
    std::map<RankListType, int> m_PlayerRanks;

    // Stores a copy under (type, entry rank), replacing an entry of that rank.
    void addRankEntry(RankListType type, const PBRankListUserBaseInfo& entry);
    // The entries of a type; null when that type was never stored.
    const RankList* getRankList(RankListType type) const;

    // Empties the type's list when it is present; an absent type stays absent.
    void clearRank(RankListType type);
    // Removes every type. The own ranks stay.
    void clearRanks();
    void clear();

private:
    RankNetData() = default;
    ~RankNetData() = default;
    friend class StateSingleton<RankNetData>;
    friend struct std::default_delete<RankNetData>;
};
