/*
 * Builds a complete player state out of the game tables, either for a new player or for an arena
 * guard. Both paths start from the same base records, add heroes through the session, write the
 * two teams from the same list of hero ids and finish by marking all parts as changed. That last
 * step matters because much of the data is written straight into the state, which marks nothing by
 * itself. Stocking a shop is a separate step that also works on a shop already present.
 */
#include "devserver/core/NewPlayerFactory.h"

#include <algorithm>

#include "Classes/Proto/GameEnums.h"
#include "devserver/core/QuestProgress.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;

namespace {

constexpr int kShopSlots = 8;

// Takes ids in the table's own iteration order and returns fewer than count when the table is
// shorter, so callers must not assume a full list.
std::vector<int> firstHeroes(const GameData& data, int count) {
    std::vector<int> ids;
    for (const auto& [id, row] : data.heroes()) {
        if (static_cast<int>(ids.size()) == count) break;
        ids.push_back(id);
    }
    return ids;
}

// Appends a team without looking for an existing one, so call it once per team type and state. All
// six positions get an entry: three heroes fill 1 to 3, and 4 to 6 hold 0 for empty.
void fillTeam(PlayerState& state, int teamType, const std::vector<int>& heroes) {
    pb::PBTeam& team = *state.team.add_teams();
    team.set_teamtype(teamType);
    team.set_teamidx(1);
    team.set_isselected(true);
    for (int pos = 1; pos <= 6; ++pos) {
        (*team.mutable_slots())[pos] = pos <= static_cast<int>(heroes.size()) ? heroes[pos - 1] : 0;
    }
}

void openFirstStage(PlayerState& state, const GameData& data, int storyType) {
    const auto& chapters = data.stages(storyType);
    // Both levels are checked because the next line dereferences begin() of each. With no stage
    // data the player simply gets no record.
    if (chapters.empty() || chapters.begin()->second.empty()) return;
    const StageRow& first = chapters.begin()->second.begin()->second;
    pb::PBStageRecord& rec = *state.stageRecord.add_stagerecords();
    rec.set_storytype(storyType);
    rec.set_chapterid(first.chapterId);
    rec.set_stageid(first.stageId);
    rec.set_stagestate(STAGE_OPEN);
}

void baseRecords(PlayerSession& session, const std::string& nickName, int level) {
    PlayerState& state = session.state;
    const GameData& data = session.data();
    auto& base = state.base;
    base.set_userid(session.row.userId);
    base.set_nickname(nickName);
    base.set_level(level);
    // A starting value only; createGuard overwrites it with the guard's rank after this call.
    base.set_pvprank(-1);
    base.set_inittime(static_cast<int32_t>(session.now()));
    base.set_logintime(static_cast<int32_t>(session.now()));
    const PlayerLevelRow* row = data.playerLevel(level);
    // Falls back to 1000 when the level has no row or its row has no positive hp.
    base.set_hp(row && row->hp > 0 ? row->hp : 1000);
    for (int type : {POWER_STORY, POWER_PVP, POWER_TOWER}) {
        auto& p = state.powerOf(type);
        // The maximum has to be set first, since the count is copied from it to start the pool
        // full.
        p.set_max(session.powerMax(type, level));
        p.set_count(p.max());
        p.set_refreshtime(static_cast<int32_t>(session.now()));
    }
}

} // namespace

void NewPlayerFactory::create(PlayerSession& session, const std::string& nickName) {
    PlayerState& state = session.state;
    const GameData& data = session.data();
    baseRecords(session, nickName, 1);

    state.currencyOf(CURRENCY_GOLD).set_count(kStartGold);
    state.currencyOf(CURRENCY_DIAMOND).set_count(kStartDiamond);
    state.currencyOf(CURRENCY_HONOR).set_count(0);

    // Indexed by the limit type itself, so the types after DAILY_TEN_GASH up to DAILY_DUNGEON_2
    // must stay below 5.
    const int dungeonLimit[] = {0, 0, 0, 3, 3};
    for (int type = DAILY_ONE_GASH; type <= DAILY_SHOP_REFRESH_PVP; ++type) {
        int max = type <= DAILY_TEN_GASH ? 10 : type <= DAILY_DUNGEON_2 ? dungeonLimit[type] : 5;
        if (type == DAILY_DUNGEON_1 || type == DAILY_DUNGEON_2) {
            for (const auto& d : data.dungeons()) {
                // A dungeon's type is its limit type minus 2, so limit type 3 reads rows of type
                // 1. A positive limit in the table replaces the default, and the last matching row
                // wins.
                if (d.type == type - 2 && d.dailyLimit > 0) max = d.dailyLimit;
            }
        }
        state.dailyOf(type).set_max(max);
    }

    const std::vector<int> heroes = firstHeroes(data, kStartingHeroes);
    // addHero flags each hero as new; the starting ones are not to appear so.
    for (int id : heroes) session.addHero(id).set_isnew(false);
    std::set<int> slotsFilled;
    for (const auto& [id, row] : data.equips()) {
        // insert().second is true only the first time a type is seen, which gives one item per
        // equipment type.
        if (row.type >= EQUIP_WEAPON && row.type <= EQUIP_ARTIFACT && slotsFilled.insert(row.type).second) {
            session.addEquip(id);
        }
    }
    state.itemOf(SPECIAL_SWEEP_TICKET).set_count(kStartSweepTickets);
    fillTeam(state, TEAM_STORY, heroes);
    fillTeam(state, TEAM_PVP, heroes);
    openFirstStage(state, data, STORY_NORMAL);

    for (const auto& [id, row] : data.quests()) {
        pb::PBQuest& q = *state.quest.add_quests();
        q.set_questid(id);
        q.set_state(1);
    }
    // addHero already made this call for each hero, but the quest list was still empty then. It is
    // repeated now that the quests exist.
    QuestProgress::reach(session, QuestProgress::kHeroesOwned, state.hero.heroes_size());
    stockShop(session, SHOP_TRAVEL);
    stockShop(session, SHOP_PVP);
    // Called only for its side effect: timeOf creates the missing record with zero values. The
    // gameOf loop below works the same way.
    for (int type = TIME_MONTH_CARD_END; type <= TIME_VIP_DAILY_REWARD; ++type) state.timeOf(type);
    for (int type : {GAME_RENAME_COUNT, GAME_GIFT_1_BOUGHT, GAME_GIFT_2_BOUGHT, GAME_SHOUCHONG_GOT,
                     GAME_FIRST_CHARGE_PAID, GAME_GUIDE_TYPE, GAME_GUIDE_INDEX, GAME_VIP_GIFT_LEVEL}) {
        state.gameOf(type);
    }
    state.gameOf(GAME_GUIDE_TYPE).set_count(1);
    state.eventOf(EVENT_TOWER_LAYER).set_count(1);
    for (int part : PlayerState::kParts) session.touch(part);
}

void NewPlayerFactory::createGuard(PlayerSession& session, int rank) {
    PlayerState& state = session.state;
    // Rank 1 gives level 29 and rank 10 gives level 2; from rank 11 on the formula drops below 1
    // and the floor holds.
    const int level = std::max(1, 32 - 3 * rank);
    baseRecords(session, "竞技场守卫" + std::to_string(rank), level);
    state.base.set_pvprank(rank);
    std::vector<int> heroes;
    // Takes up to three heroes whose id plus rank is even: rank 1 gets odd ids, rank 2 even ones.
    // Under six heroes the parity test is dropped, as half of so small a table may not yield
    // three.
    for (const auto& [id, row] : session.data().heroes()) {
        if (heroes.size() == 3) break;
        // Guards of neighbouring ranks differ in their line-up.
        if ((id + rank) % 2 == 0 || session.data().heroes().size() < 6) heroes.push_back(id);
    }
    for (int id : heroes) {
        pb::PBHero& hero = session.addHero(id);
        hero.set_isnew(false);
        hero.set_level(level);
        // addHero taught skills for level 1 only, so this must run again once the real level is
        // set.
        PlayerSession::learnSkillsByLevel(hero);
    }
    fillTeam(state, TEAM_STORY, heroes);
    fillTeam(state, TEAM_PVP, heroes);
    for (int part : PlayerState::kParts) session.touch(part);
}

// Keeps an existing shop record with its other fields and replaces only the goods; a missing shop
// is created first.
void NewPlayerFactory::stockShop(PlayerSession& session, int shopType) {
    PlayerState& state = session.state;
    const GameData& data = session.data();
    pb::PBShopInfo* shop = state.findShop(shopType);
    if (!shop) {
        shop = state.shop.add_infos();
        shop->set_shoptype(shopType);
        shop->set_refreshmax(5);
    }
    shop->clear_items();
    std::vector<std::pair<int, int>> goods; // (RewardMainType, id)
    for (const auto& [id, row] : data.equips()) goods.emplace_back(REWARD_EQUIP, id);
    for (const auto& [id, row] : data.heroes()) goods.emplace_back(REWARD_FRAG, id);
    // Keeps the list from being empty, which would make the modulo below divide by zero.
    if (goods.empty()) goods.emplace_back(REWARD_CURRENCY, CURRENCY_GOLD);
    for (int slot = 1; slot <= kShopSlots; ++slot) {
        // Draws are independent, so the same goods can fill several slots.
        const auto& [kind, id] = goods[session.rng()() % goods.size()];
        pb::PBShopItem& item = *shop->add_items();
        item.set_idx(slot);
        item.set_itemmaintype(kind);
        item.set_itemsubtype(id);
        item.set_pricemaintype(REWARD_CURRENCY);
        int rare = 1;
        if (kind == REWARD_EQUIP) rare = data.equip(id)->rare;
        if (kind == REWARD_FRAG) rare = data.hero(id)->rare;
        item.set_count(kind == REWARD_FRAG ? 5 : kind == REWARD_CURRENCY ? 1000 : 1);
        // Price scales with rarity. At rarity 3 the PVP shop asks 150 honor for anything, while
        // the other shop asks 60 diamonds for fragments and 3000 gold for equipment.
        if (shopType == SHOP_PVP) {
            item.set_pricesubtype(CURRENCY_HONOR);
            item.set_price(50 * rare);
        } else if (kind == REWARD_FRAG) {
            item.set_pricesubtype(CURRENCY_DIAMOND);
            item.set_price(20 * rare);
        } else {
            item.set_pricesubtype(CURRENCY_GOLD);
            item.set_price(1000 * rare);
        }
    }
    session.touch(PlayerState::kShop);
}

} // namespace devserver
