#pragma once
// An ordered list of the player's records that a screen keeps across frames
// (a table's source, a sorted choice): it holds the records' keys, never the
// records. A reply that refreshes a collection (11 the heroes, 13 the
// equipment) replaces every record in it, so a pointer kept from before would
// read a destroyed one; a key is looked up again each time it is used.
//
//   PlayerHeroList heroes;
//   heroes.rebuild([](int id, const PBHero&) { return !inTeam(id); },
//                  [](const PBHero& a, const PBHero& b) { return a.level() > b.level(); });
//   card->setInfo(heroes.at(i));   // null: the player has that hero no more
//
// rebuild lists what the player has now; sort orders the listed keys again by
// their current records and drops the keys whose record is gone. Pointers
// answered by at() are good until the next reply, never to be kept. Main
// thread only.

#include "Classes/Net/State/PlayerNetData.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <class Key, class Record, std::unordered_map<Key, Record> PlayerNetData::*Collection>
class PlayerRecordList {
public:
    // The records for which keep(key, record) holds, ordered by less(a, b).
    template <class Keep, class Less>
    void rebuild(Keep keep, Less less) {
        keys_.clear();
        for (const auto& [key, record] : records()) {
            if (keep(key, record)) keys_.push_back(key);
        }
        sort(less);
    }

    template <class Less>
    void sort(Less less) {
        std::vector<std::pair<Key, const Record*>> held;
        held.reserve(keys_.size());
        for (const Key& key : keys_) {
            if (const Record* record = find(key)) held.emplace_back(key, record);
        }
        std::sort(held.begin(), held.end(), [&less](const auto& a, const auto& b) { return less(*a.second, *b.second); });
        keys_.clear();
        for (const auto& entry : held) keys_.push_back(entry.first);
    }

    // The record listed at index, looked up now; null out of range or when the player has it no more.
    Record* at(int index) const {
        if (index < 0 || index >= size()) return nullptr;
        return find(keys_[static_cast<size_t>(index)]);
    }

    const std::vector<Key>& keys() const { return keys_; }
    int size() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    void clear() { keys_.clear(); }

private:
    static std::unordered_map<Key, Record>& records() { return PlayerNetData::getInstance()->*Collection; }
    static Record* find(const Key& key) {
        auto& map = records();
        const auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }

    std::vector<Key> keys_;
};

// The player's heroes by hero id.
using PlayerHeroList = PlayerRecordList<int, PlayerNetData::PBHero, &PlayerNetData::m_Heroes>;
// The player's pieces of equipment by uid.
using PlayerEquipList = PlayerRecordList<std::string, PlayerNetData::PBEquip, &PlayerNetData::m_Equips>;
