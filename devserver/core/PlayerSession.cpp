/*
 * Applies the game's rules to one player's state, with grant sending each kind of reward to the
 * method that handles it. Power depends on time: regeneration is settled lazily, so a pool must be
 * brought up to date before its count or maximum changes. The clock value is fixed when the
 * session is made, so everything done in one session agrees on the time. Changed parts are
 * collected through touch, and a level gained is remembered for the caller.
 */
#include "devserver/core/PlayerSession.h"

#include <algorithm>
#include <cstdio>

#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Proto/GameEnums.h"
#include "devserver/core/QuestProgress.h"
#include "engine/base/Log.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;

namespace {

// Experience that takes a player from level L to L + 1, by the client's own formula.
int64_t levelUpNeedExp(int level) { return QMUpgradeFunc::calPlayerLevelUpNeedExp(level); }

} // namespace

// Keeps references to data and rng, so both must outlive the session. The state starts empty and
// is filled afterwards.
PlayerSession::PlayerSession(PlayerRow r, const GameData& data, ServerRandom& rng, int64_t now)
    : row(std::move(r)), data_(data), rng_(rng), now_(now) {}

int64_t PlayerSession::currency(int type) { return state.currencyOf(type).count(); }

// Negative amounts are allowed and the balance stops at 0: 30 with -50 becomes 0. Use
// spendCurrency where a shortfall has to be refused.
void PlayerSession::addCurrency(int type, int64_t amount) {
    auto& c = state.currencyOf(type);
    c.set_count(std::max<int64_t>(0, c.count() + amount));
    touch(PlayerState::kCurrency);
}

bool PlayerSession::spendCurrency(int type, int64_t amount) {
    // A negative amount is refused because subtracting it would add money.
    if (amount < 0 || currency(type) < amount) return false;
    if (amount > 0) addCurrency(type, -amount);
    return true;
}

int PlayerSession::regenMinutes(int type) const {
    switch (type) {
        case POWER_STORY: return data_.configInt("Restore_Story_Power", 6);
        case POWER_PVP: return data_.configInt("Restore_Pvp_Power", 30);
        case POWER_TOWER: return data_.configInt("Restore_Tower_Power", 120);
        default: return 0;
    }
}

// Table values count only when positive, otherwise 60 and 10 apply. The tower cap does not depend
// on the level and is at least 1.
int PlayerSession::powerMax(int type, int level) const {
    const PlayerLevelRow* row = data_.playerLevel(level);
    switch (type) {
        case POWER_STORY: return row && row->storyPowerMax > 0 ? row->storyPowerMax : 60;
        case POWER_PVP: return row && row->pvpPowerMax > 0 ? row->pvpPowerMax : 10;
        case POWER_TOWER: return std::max(1, data_.configInt("TowerPowerMax", 3));
        default: return 0;
    }
}

int PlayerSession::power(int type) {
    auto& p = state.powerOf(type);
    const int minutes = regenMinutes(type);
    // The early return also lets a pool above its maximum keep the surplus, which the min below
    // would cut off.
    if (p.count() >= p.max() || minutes <= 0) {
        // A full pool starts counting from now once it is spent.
        if (p.refreshtime() < now_ && p.count() >= p.max()) p.set_refreshtime(static_cast<int32_t>(now_));
        return p.count();
    }
    const int64_t step = int64_t(minutes) * 60;
    // Only whole steps count. At 6 minutes a point the step is 360 seconds, so 800 seconds give 2
    // points.
    const int64_t gained = (now_ - p.refreshtime()) / step;
    if (gained > 0) {
        const int64_t count = std::min<int64_t>(p.max(), p.count() + gained);
        p.set_count(static_cast<int32_t>(count));
        // Below the maximum the time moves on by the steps used, here 720 seconds, and the other
        // 80 still count towards the next point. Storing now_ instead would lose them.
        p.set_refreshtime(static_cast<int32_t>(count >= p.max() ? now_ : p.refreshtime() + gained * step));
        touch(PlayerState::kPower);
    }
    return p.count();
}

bool PlayerSession::spendPower(int type, int amount) {
    // power() settles regeneration first and, for a full pool, restarts the timer, so the spent
    // points begin to return from now.
    if (amount < 0 || power(type) < amount) return false;
    auto& p = state.powerOf(type);
    p.set_count(p.count() - amount);
    touch(PlayerState::kPower);
    return true;
}

void PlayerSession::addPower(int type, int amount) {
    // Called for its effect: points already earned are credited before the bonus. Otherwise a
    // bonus that fills the pool would make power() skip them. The sum may exceed the maximum.
    power(type);
    auto& p = state.powerOf(type);
    p.set_count(std::max(0, p.count() + amount));
    touch(PlayerState::kPower);
}

int PlayerSession::dailyLeft(int type) {
    const auto& d = state.dailyOf(type);
    return std::max(0, d.max() - d.times());
}

// Counts the use without checking the limit, so ask dailyLeft first.
void PlayerSession::useDaily(int type) {
    auto& d = state.dailyOf(type);
    d.set_times(d.times() + 1);
    touch(PlayerState::kDailyLimit);
}

void PlayerSession::addExp(int amount) {
    if (amount <= 0) return;
    auto& base = state.base;
    base.set_exp(base.exp() + amount);
    touch(PlayerState::kBaseInfo);
    const int cap = data_.maxPlayerLevel() > 0 ? data_.maxPlayerLevel() : 60;
    // exp is a running total, so the level is worked out again from 1. If the first two levels
    // needed 100 and 150, a total of 260 would give level 3 with 10 left over.
    int level = 1;
    int64_t left = base.exp();
    while (level < cap && left >= levelUpNeedExp(level)) {
        left -= levelUpNeedExp(level);
        ++level;
    }
    // The level never drops here, even when it was set higher than the experience accounts for, as
    // with guards.
    if (level <= base.level()) return;
    base.set_level(level);
    const PlayerLevelRow* row = data_.playerLevel(level);
    if (row && row->hp > 0) base.set_hp(row->hp);
    for (int type : {POWER_STORY, POWER_PVP}) {
        // Settles the pool under the old maximum first. Time spent full would otherwise count as
        // regeneration once the maximum rises.
        power(type);
        state.powerOf(type).set_max(powerMax(type, level));
    }
    touch(PlayerState::kPower);
    leveledUp_ = true;
}

// Sets the total rather than adding to it. With lines at 10, 50 and 100, 60 points give level 2;
// below the first line the level is 0.
void PlayerSession::setVipPoints(int points) {
    auto& base = state.base;
    base.set_vippoint(points);
    int level = 0;
    const auto& vip = data_.vipLevels();
    for (size_t i = 0; i < vip.size(); ++i) {
        if (points >= vip[i].pointLine) level = static_cast<int>(i) + 1;
    }
    base.set_viplevel(level);
    touch(PlayerState::kBaseInfo);
}

// insert leaves an existing entry alone, so repeated calls never lower a skill. A new hero at
// level 10 gets 1, 1 and 0. Being static, it cannot mark the hero part; callers do that.
void PlayerSession::learnSkillsByLevel(pb::PBHero& hero) {
    auto& skills = *hero.mutable_skilllevels();
    const int unlockLevel[] = {1, 10, 20};
    for (int slot = 1; slot <= 3; ++slot) {
        if (hero.level() >= unlockLevel[slot - 1] && skills[slot] < 1)
            skills[slot] = 1;
        else
            skills.insert({slot, 0});
    }
}

// Does not check whether the hero is already owned; grant does so before calling.
pb::PBHero& PlayerSession::addHero(int heroId) {
    pb::PBHero& hero = *state.hero.add_heroes();
    hero.set_heroid(heroId);
    hero.set_level(1);
    const HeroRow* row = data_.hero(heroId);
    hero.set_star(row ? row->initStar : 1);
    hero.set_isnew(true);
    learnSkillsByLevel(hero);
    touch(PlayerState::kHero);
    QuestProgress::reach(*this, QuestProgress::kHeroesOwned, state.hero.heroes_size());
    return hero;
}

pb::PBEquip& PlayerSession::addEquip(int equipId) {
    std::string uid;
    do {
        // Ten digits of a non-negative id, a dash, twelve hex digits and the terminator fill
        // exactly 24 bytes.
        char text[24];
        std::snprintf(text, sizeof text, "%d-%012llx", row.userId,
                      static_cast<unsigned long long>(rng_() & 0xffffffffffffULL));
        uid = text;
    } while (state.findEquip(uid));
    pb::PBEquip& equip = *state.equip.add_equips();
    equip.set_uid(uid);
    equip.set_equipid(equipId);
    equip.set_gottime(static_cast<int32_t>(now_));
    touch(PlayerState::kEquip);
    return equip;
}

void PlayerSession::grant(const pb::PBReward& reward, bool* heroTran) {
    // Cleared first so that the caller reads false for every other outcome.
    if (heroTran) *heroTran = false;
    const int count = reward.count();
    switch (reward.maintype()) {
        case REWARD_EXP: addExp(count); break;
        case REWARD_LEVEL:
            for (int i = 0; i < count; ++i) {
                int64_t spent = 0;
                for (int l = 1; l < state.base.level(); ++l) spent += levelUpNeedExp(l);
                // Adds just what is missing to the next level. With needs of 100 and 150, level 2
                // and 120 experience: 100 + 150 - 120 = 130.
                addExp(static_cast<int>(spent + levelUpNeedExp(state.base.level()) - state.base.exp()));
            }
            break;
        case REWARD_POWER: addPower(reward.subtype(), count); break;
        case REWARD_CURRENCY: addCurrency(reward.subtype(), count); break;
        case REWARD_HERO:
            // A hero without a table row also turns into fragments. A count below 1 is treated as
            // 1 here.
            if (state.findHero(reward.subtype()) || !data_.hero(reward.subtype())) {
                auto& frag = state.fragOf(reward.subtype());
                frag.set_count(frag.count() + data_.configInt("HeroTransFragNum", 10) * std::max(1, count));
                touch(PlayerState::kFrag);
                if (heroTran) *heroTran = true;
            } else {
                addHero(reward.subtype());
            }
            break;
        case REWARD_FRAG: {
            auto& frag = state.fragOf(reward.subtype());
            frag.set_count(frag.count() + count);
            touch(PlayerState::kFrag);
            break;
        }
        case REWARD_EQUIP:
            // One reward line creates at most 100 items.
            for (int i = 0; i < std::min(count, 100); ++i) addEquip(reward.subtype());
            break;
        case REWARD_SWEEP_TICKET: {
            auto& item = state.itemOf(SPECIAL_SWEEP_TICKET);
            item.set_count(item.count() + count);
            touch(PlayerState::kItem);
            break;
        }
        default: engine::logWarning("devserver: reward of unknown kind %d not granted", reward.maintype()); break;
    }
}

void PlayerSession::grantAll(const Rewards& rewards) {
    for (const auto& r : rewards) grant(r);
}

} // namespace devserver
