#pragma once
// One player's state while one request is handled: the loaded parts, which of them the request changed,
// and the game's shared rules for changing them (currencies, power, experience and level, rewards).
// Changes become stored, and are sent back as refresh responses, only when the handler succeeds.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "devserver/core/GameData.h"
#include "devserver/core/PlayerState.h"
#include "devserver/core/PlayerStore.h"
#include "devserver/core/ServerRandom.h"

namespace devserver {

class PlayerSession {
public:
    using Rewards = std::vector<VevovOveDede::HttpMessage::PBReward>;

    PlayerSession(PlayerRow row, const GameData& data, ServerRandom& rng, int64_t now);

    PlayerRow row;
    PlayerState state;

    const GameData& data() const { return data_; }
    ServerRandom& rng() { return rng_; }
    int64_t now() const { return now_; }

    // Marks a part as changed (stored and refreshed unless the handler's own reply covers it).
    void touch(int part) { changed_.insert(part); }
    const std::set<int>& changed() const { return changed_; }
    bool leveledUp() const { return leveledUp_; }

    int64_t currency(int type);
    void addCurrency(int type, int64_t amount);
    // Takes the amount when the balance covers it; false (and nothing taken) otherwise.
    bool spendCurrency(int type, int64_t amount);

    // Brings power up to date with the server clock (regeneration) and answers the points now held.
    int power(int type);
    bool spendPower(int type, int amount);
    void addPower(int type, int amount);

    // Uses left today of a daily limit.
    int dailyLeft(int type);
    void useDaily(int type);

    void addExp(int amount);
    void setVipPoints(int points);

    // Applies one reward line; a hero already owned becomes fragments (heroTran set when given).
    void grant(const VevovOveDede::HttpMessage::PBReward& reward, bool* heroTran = nullptr);
    void grantAll(const Rewards& rewards);

    // A new item of equipment with a fresh uid.
    VevovOveDede::HttpMessage::PBEquip& addEquip(int equipId);
    // A new hero at level 1 with the table's starting star and its first skill learnt.
    VevovOveDede::HttpMessage::PBHero& addHero(int heroId);
    // Hero skill slots learnt by level: slot 1 always, slot 2 from level 10, slot 3 from level 20.
    static void learnSkillsByLevel(VevovOveDede::HttpMessage::PBHero& hero);

    // The day number of a time (days since 1970 in the server's clock).
    static int64_t dayOf(int64_t time) { return time / 86400; }

    // Power regeneration: minutes per point of each pool from the game config.
    int regenMinutes(int type) const;
    // Caps of the pools at a player level.
    int powerMax(int type, int level) const;

private:
    const GameData& data_;
    ServerRandom& rng_;
    int64_t now_;
    std::set<int> changed_;
    bool leveledUp_ = false;
};

} // namespace devserver
