/*
 * Gives access to a player's parts by id and to the records inside them by key. Records sit in
 * plain lists that are scanned from the start, through two shared helpers: one answers null when
 * nothing matches, the other appends a new record. Nothing here notes that a part was changed, so
 * whoever writes through a returned pointer or reference has to mark the part in the session.
 */
#include "devserver/core/PlayerState.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;

namespace {

// Finds the first element for which match is true, or appends one made by init.
template <typename List, typename Match, typename Init>
auto& findOrAdd(List& list, Match match, Init init) {
    // The first match wins, so a later record with the same key would never be reached.
    for (auto& e : list) {
        if (match(e)) return e;
    }
    // The new element has default values in its fields, so init needs to set only the key. Without
    // the key the next lookup would miss it and append another.
    auto* added = list.Add();
    init(*added);
    return *added;
}

// The return type is spelled out because returning both &e and nullptr would defeat deduction.
// Mutable(0) inside decltype is never run, so an empty list is fine.
template <typename List, typename Match>
auto findIn(List& list, Match match) -> decltype(list.Mutable(0)) {
    for (auto& e : list) {
        if (match(e)) return &e;
    }
    return nullptr;
}

} // namespace

google::protobuf::Message* PlayerState::part(int id) {
    // Reuses the const overload so that the id switch exists once. Casting const away is valid
    // because this object is itself not const.
    return const_cast<google::protobuf::Message*>(static_cast<const PlayerState*>(this)->part(id));
}

// A new part needs a case here as well as an entry in kParts; without the case its id answers
// null.
const google::protobuf::Message* PlayerState::part(int id) const {
    switch (id) {
        case kBaseInfo: return &base;
        case kCurrency: return &currency;
        case kPower: return &power;
        case kDailyLimit: return &dailyLimit;
        case kHero: return &hero;
        case kFrag: return &frag;
        case kEquip: return &equip;
        case kItem: return &item;
        case kTeam: return &team;
        case kChapterBox: return &chapterBox;
        case kStageRecord: return &stageRecord;
        case kQuest: return &quest;
        case kShop: return &shop;
        case kTimeRecord: return &timeRecord;
        case kGameRecord: return &gameRecord;
        case kEventRecord: return &eventRecord;
        case kPvpRecord: return &pvpRecord;
        default: return nullptr;
    }
}

pb::PBHero* PlayerState::findHero(int heroId) {
    return findIn(*hero.mutable_heroes(), [&](const pb::PBHero& h) { return h.heroid() == heroId; });
}

pb::PBEquip* PlayerState::findEquip(const std::string& uid) {
    // An item whose uid was never set reads as empty and would otherwise match an empty request.
    if (uid.empty()) return nullptr;
    return findIn(*equip.mutable_equips(), [&](const pb::PBEquip& e) { return e.uid() == uid; });
}

// All three keys must match: the same chapter and stage under another story type is a separate
// record.
pb::PBStageRecord* PlayerState::findStage(int storyType, int chapterId, int stageId) {
    return findIn(*stageRecord.mutable_stagerecords(), [&](const pb::PBStageRecord& s) {
        return s.storytype() == storyType && s.chapterid() == chapterId && s.stageid() == stageId;
    });
}

// The teams written by fillTeam have index 1, so a search for index 0 does not find them.
pb::PBTeam* PlayerState::findTeam(int teamType, int teamIdx) {
    return findIn(*team.mutable_teams(),
                  [&](const pb::PBTeam& t) { return t.teamtype() == teamType && t.teamidx() == teamIdx; });
}

pb::PBQuest* PlayerState::findQuest(int questId) {
    return findIn(*quest.mutable_quests(), [&](const pb::PBQuest& q) { return q.questid() == questId; });
}

// stockShop relies on the null answer to know that it must create the shop.
pb::PBShopInfo* PlayerState::findShop(int shopType) {
    return findIn(*shop.mutable_infos(), [&](const pb::PBShopInfo& s) { return s.shoptype() == shopType; });
}

// Even a plain read, such as PlayerSession::currency, adds a zero record for a type not held yet.
pb::PBCurrency& PlayerState::currencyOf(int type) {
    return findOrAdd(
        *currency.mutable_currencies(), [&](const pb::PBCurrency& c) { return c.type() == type; },
        [&](pb::PBCurrency& c) { c.set_type(type); });
}

// A pool created here has count and maximum 0, so it counts as full and does not regenerate until
// a maximum is set.
pb::PBPower& PlayerState::powerOf(int type) {
    return findOrAdd(
        *power.mutable_powers(), [&](const pb::PBPower& p) { return p.type() == type; },
        [&](pb::PBPower& p) { p.set_type(type); });
}

// A limit created here has maximum 0, which leaves no uses until someone sets one.
pb::PBDailyLimit& PlayerState::dailyOf(int type) {
    return findOrAdd(
        *dailyLimit.mutable_limits(), [&](const pb::PBDailyLimit& d) { return d.type() == type; },
        [&](pb::PBDailyLimit& d) { d.set_type(type); });
}

// Keyed by hero, not by ownership: fragments can be held for a hero the player does not have.
pb::PBFrag& PlayerState::fragOf(int heroId) {
    return findOrAdd(
        *frag.mutable_frages(), [&](const pb::PBFrag& f) { return f.heroid() == heroId; },
        [&](pb::PBFrag& f) { f.set_heroid(heroId); });
}

pb::PBSpecialItem& PlayerState::itemOf(int itemId) {
    return findOrAdd(
        *item.mutable_items(), [&](const pb::PBSpecialItem& i) { return i.itemid() == itemId; },
        [&](pb::PBSpecialItem& i) { i.set_itemid(itemId); });
}

pb::PBTimeRecord& PlayerState::timeOf(int type) {
    return findOrAdd(
        *timeRecord.mutable_records(), [&](const pb::PBTimeRecord& t) { return t.type() == type; },
        [&](pb::PBTimeRecord& t) { t.set_type(type); });
}

pb::PBGameRecord& PlayerState::gameOf(int type) {
    return findOrAdd(
        *gameRecord.mutable_records(), [&](const pb::PBGameRecord& g) { return g.type() == type; },
        [&](pb::PBGameRecord& g) { g.set_type(type); });
}

pb::PBEventRecord& PlayerState::eventOf(int type) {
    return findOrAdd(
        *eventRecord.mutable_records(), [&](const pb::PBEventRecord& e) { return e.type() == type; },
        [&](pb::PBEventRecord& e) { e.set_type(type); });
}

int PlayerState::stars(int storyType) const {
    int total = 0;
    for (const auto& s : stageRecord.stagerecords()) {
        // Each stage adds its three star fields as numbers, so stages with 1, 1, 1 and 1, 1, 0
        // total 5.
        if (s.storytype() == storyType) total += int(s.star1()) + int(s.star2()) + int(s.star3());
    }
    return total;
}

} // namespace devserver
