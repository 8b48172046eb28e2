/*
 * Stores rank entries in a map per list type, so pages may arrive in any order and still read back
 * sorted by rank.
 */
#include "Classes/Net/State/RankNetData.h"
#include "Classes/Data/QMSingletons.h"

RankNetData* RankNetData::getInstance() { return StateSingleton<RankNetData>::get(); }

void RankNetData::resetInstance() { StateSingleton<RankNetData>::reset(); }

void RankNetData::addRankEntry(RankListType type, const PBRankListUserBaseInfo& entry) {
    // Both lookups insert when the key is absent, so the first entry of a type creates its list.
    // Replacing a rank destroys the old entry, and pointers to it dangle.
    m_RankLists[type][entry.rank()] = std::make_unique<PBRankListUserBaseInfo>(entry);
}

const RankNetData::RankList* RankNetData::getRankList(RankListType type) const {
    auto it = m_RankLists.find(type);
    return it == m_RankLists.end() ? nullptr : &it->second;
}

// Uses find because operator[] would add an empty list for an absent type. The inner map itself
// survives, so a pointer from getRankList stays valid here, though not after clearRanks.
void RankNetData::clearRank(RankListType type) {
    auto it = m_RankLists.find(type);
    if (it != m_RankLists.end()) it->second.clear();
}

void RankNetData::clearRanks() { m_RankLists.clear(); }

void RankNetData::clear() { clearRanks(); }

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"RankNetData", QMSingletons::kNetState,
                                                     &RankNetData::resetInstance};
