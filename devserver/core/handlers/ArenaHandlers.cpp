/*
 * Answers the arena, rank list and player profile requests. A player gets an arena rank lazily
 * through ownRank, which also fills an empty arena with guards, so the challenge handlers call it
 * before they look at the opponent. startPvp takes the ticket and opens a battle under a key built
 * from the opponent's id; pvpResult closes the same key, then swaps ranks, writes records and pays
 * out. Ranks live both in the store's player row and in the base info of the state, and the two
 * must change together. Opponents are loaded as separate copies, so changes to them have to be
 * saved explicitly.
 */
#include "devserver/core/handlers/ArenaHandlers.h"

#include <algorithm>

#include "Classes/Proto/GameEnums.h"
#include "devserver/core/NewPlayerFactory.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;
namespace RC = ResultCode;

namespace {

// The opponent list covers ranks from five above to two below the player, cut off at rank 1. A
// player at rank 8 sees 3 to 10, and one at rank 2 sees 1 to 4.
constexpr int kListAbove = 5;
constexpr int kListBelow = 2;
// A win pays 20 honor and 500 gold, a loss 5 honor and no gold. pvpResult applies these whether or
// not the ranks change.
constexpr int kWinHonor = 20;
constexpr int kLossHonor = 5;
constexpr int kWinGold = 500;

// Creates guards for ranks 1 to kGuards on the player's server. One ranked player is enough to
// make this return early, so an arena in use is never seeded again.
void seedGuards(RequestContext& ctx) {
    PlayerStore& store = ctx.world.store;
    const int serverId = ctx.player().row.serverId;
    if (store.maxRank(serverId) > 0) return;
    for (int rank = 1; rank <= ArenaHandlers::kGuards; ++rank) {
        PlayerState empty;
        const int userId = store.createPlayer(0, serverId, empty, rank);
        auto row = userId ? store.playerById(userId) : std::nullopt;
        // A guard that could not be created or read back is skipped, and the loop goes on with the
        // next rank.
        if (!row) continue;
        // The guard gets a session of its own, because the factory fills in a state through a
        // PlayerSession, just as for a real player.
        PlayerSession guard(*row, ctx.data(), ctx.world.rng, ctx.world.now);
        NewPlayerFactory::createGuard(guard, rank);
        const std::vector<int> all(PlayerState::kParts.begin(), PlayerState::kParts.end());
        // The guard's state is new, so all its parts are written, not just a few touched ones.
        store.saveState(userId, guard.state, all);
    }
}

// The player's own rank, joining the arena at the bottom on the first visit.
int ownRank(RequestContext& ctx) {
    PlayerSession& p = ctx.player();
    // A rank of 0 means the player has not joined yet. From the second visit on, this line answers
    // without reading the store.
    if (p.state.base.pvprank() > 0) return p.state.base.pvprank();
    seedGuards(ctx);
    // The highest rank has to be read after seeding. With ten guards in place the first player
    // joins at 11; read earlier, it would give 1, which a guard holds.
    const int rank = ctx.world.store.maxRank(p.row.serverId) + 1;
    // The store's copy serves maxRank and playerByRank, while the state's copy serves the pvprank
    // checks, so both are set here.
    ctx.world.store.setPvpRank(p.row.userId, rank);
    p.state.base.set_pvprank(rank);
    p.touch(PlayerState::kBaseInfo);
    return rank;
}

// Finds the team with index 1 of the given type, or null if there is none. The pointer leads into
// the given state and must not outlive it.
const pb::PBTeam* teamOf(const PlayerState& state, int teamType) {
    for (const auto& t : state.team.teams()) {
        if (t.teamtype() == teamType && t.teamidx() == 1) return &t;
    }
    return nullptr;
}

// The heroes of a team by position, and every item they wear.
void teamHeroes(PlayerState& state, int teamType, google::protobuf::Map<int32_t, pb::PBHero>& heroes,
                google::protobuf::Map<std::string, pb::PBEquip>* equips) {
    const pb::PBTeam* team = teamOf(state, teamType);
    if (!team) return;
    for (const auto& [pos, heroId] : team->slots()) {
        // A slot with a hero id of 0 or less is empty, and an id the state does not know is passed
        // over too, so the map holds only positions with a real hero.
        const pb::PBHero* hero = heroId > 0 ? state.findHero(heroId) : nullptr;
        if (!hero) continue;
        heroes[pos] = *hero;
        if (!equips) continue;
        for (const auto& [slot, uid] : hero->equips()) {
            // Items are keyed by their uid, so several teams can be collected into one map and an
            // item worn in both appears once.
            if (const pb::PBEquip* e = state.findEquip(uid)) (*equips)[uid] = *e;
        }
    }
}

// Reads another player from the store as an independent copy. An unknown id, a player of another
// server and a failed load all give nullopt, so callers need a single check.
std::optional<PlayerState> loadOther(RequestContext& ctx, int userId) {
    auto row = ctx.world.store.playerById(userId);
    PlayerState state;
    if (!row || row->serverId != ctx.player().row.serverId || !ctx.world.store.loadState(userId, state)) {
        return std::nullopt;
    }
    return state;
}

void pvpList(RequestContext& ctx) {
    const int rank = ownRank(ctx);
    auto& r = ctx.reply<pb::OnReqGetPvpListData>();
    // Ranks start at 1, so the lower bound is clamped; the upper bound may run past the last rank,
    // where no entry is added.
    for (int at = std::max(1, rank - kListAbove); at <= rank + kListBelow; ++at) {
        const int userId = ctx.world.store.playerByRank(ctx.player().row.serverId, at);
        // The player's own entry comes from the state of this request, which may already hold
        // changes the store has not seen, such as a rank just given by ownRank.
        auto other = userId == ctx.player().row.userId ? std::optional(ctx.state()) : loadOther(ctx, userId);
        auto summary = userId ? ctx.world.store.summary(userId) : std::nullopt;
        // A rank without a readable player leaves a gap, so the list can be shorter than the
        // window.
        if (!other || !summary) continue;
        pb::PBPvpUserBaseInfo& e = *r.add_list();
        e.set_userid(userId);
        e.set_rank(at);
        e.set_nickname(other->base.nickname());
        e.set_level(other->base.level());
        const pb::PBTeam* team = teamOf(*other, TEAM_PVP);
        e.set_pvpce(team ? team->teamce() : 0);
        if (team) {
            for (const auto& [pos, heroId] : team->slots()) (*e.mutable_team())[pos] = heroId;
        }
    }
}

// The opponent of a challenge: on this server, ranked, not the player. Null (request failed) otherwise.
std::optional<PlayerState> target(RequestContext& ctx, int targetUserId) {
    std::optional<PlayerState> other;
    // The player's own id leaves other empty and so ends in the same failure as an unknown
    // opponent.
    if (targetUserId != ctx.player().row.userId) other = loadOther(ctx, targetUserId);
    if (!other || other->base.pvprank() <= 0) {
        ctx.fail(RC::kBadArgument, "对手不存在。");
        return std::nullopt;
    }
    return other;
}

// Checks for the ticket without spending it, and fails the request if it is missing. The cost
// falls back to 1 when the config has no entry.
bool enoughPvpPower(RequestContext& ctx) {
    if (ctx.player().power(POWER_PVP) < ctx.data().configInt("PvpPowerCost", 1)) {
        ctx.fail(RC::kNoPower, "竞技票不足。");
        return false;
    }
    return true;
}

// A dry run of startPvp: the same checks, but no ticket is spent and no battle opened. It can
// still change the player, since ownRank joins the arena on a first visit.
void checkTarget(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqCheckPvpTargetData>();
    if (!body) return;
    ownRank(ctx);
    if (target(ctx, body->targetuserid())) enoughPvpPower(ctx);
}

void startPvp(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqStartPvpData>();
    if (!body) return;
    // Called for its effect, so that the challenger holds a rank before the fight; the returned
    // rank is not needed here.
    ownRank(ctx);
    auto other = target(ctx, body->targetuserid());
    if (!other || !enoughPvpPower(ctx)) return;
    PlayerSession& p = ctx.player();
    // The ticket is spent at the start and pvpResult does not touch it, so a lost or abandoned
    // fight costs it as well.
    p.spendPower(POWER_PVP, ctx.data().configInt("PvpPowerCost", 1));
    // The key names the opponent, for example pvp:57 for user 57. pvpResult builds the same
    // string, so the two formats must stay equal.
    ctx.beginBattle("pvp:" + std::to_string(body->targetuserid()));
    auto& r = ctx.reply<pb::OnReqStartPvpData>();
    teamHeroes(*other, TEAM_PVP, *r.mutable_teamheros(), r.mutable_equips());
}

// Appends the newest record at the end and drops from the front, so the oldest goes first: with 20
// kept, the 21st pushes out the one at index 0.
void addRecord(PlayerState& state, const pb::PBPvpRecord& record) {
    auto& list = *state.pvpRecord.mutable_records();
    *list.Add() = record;
    while (list.size() > ArenaHandlers::kRecordsKept) list.DeleteSubrange(0, 1);
}

void pvpResult(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqSubmitPvpResultData>();
    if (!body) return;
    // Nothing is ranked, recorded or paid unless the battle opened by startPvp against this
    // opponent can be closed.
    if (!ctx.endBattle("pvp:" + std::to_string(body->targetuserid()))) return;
    PlayerSession& p = ctx.player();
    PlayerStore& store = ctx.world.store;
    // Both ranks are read now, not remembered from the start of the fight, so the swap works on
    // the positions as they stand when the result arrives.
    const int oldRank = ownRank(ctx);
    auto other = target(ctx, body->targetuserid());
    if (!other) return;
    const int targetRank = other->base.pvprank();
    int newRank = oldRank;
    // A smaller number is a better rank. A player at 11 who beats rank 6 moves to 6 and the
    // opponent to 11; a win over a worse rank, or a loss, leaves both where they are.
    if (body->iswin() && targetRank < oldRank) {
        newRank = targetRank;
        other->base.set_pvprank(oldRank);
        store.setPvpRank(body->targetuserid(), oldRank);
        store.setPvpRank(p.row.userId, newRank);
        p.state.base.set_pvprank(newRank);
        p.touch(PlayerState::kBaseInfo);
    }
    pb::PBPvpRecord record;
    record.set_iswin(body->iswin());
    record.set_atkuserid(p.row.userId);
    record.set_defuserid(body->targetuserid());
    // The record keeps both ranks as they were before the swap.
    record.set_atkrank(oldRank);
    record.set_defrank(targetRank);
    record.set_atkusername(p.state.base.nickname());
    record.set_defusername(other->base.nickname());
    record.set_timepoint(static_cast<int32_t>(ctx.world.now));
    record.set_atkuserlevel(p.state.base.level());
    record.set_defuserlevel(other->base.level());
    addRecord(p.state, record);
    p.touch(PlayerState::kPvpRecord);
    // Set after the player's own copy was appended, so only the opponent's copy is marked as new.
    record.set_isnew(true);
    addRecord(*other, record);
    // touch covers the parts of the requesting player's session only, so the opponent's changed
    // parts are saved here by name. Base info is included because it carries the swapped rank.
    if (!store.saveState(body->targetuserid(), *other, {PlayerState::kBaseInfo, PlayerState::kPvpRecord}) ||
        !store.setNewPvp(body->targetuserid(), true)) {
        ctx.fail(RC::kServerBusy, "服务器繁忙，");
        return;
    }
    // The size decides what is paid: the honor entry is there in both cases, the gold entry exists
    // only after a win.
    std::vector<pb::PBReward> rewards(body->iswin() ? 2 : 1);
    rewards[0].set_maintype(REWARD_CURRENCY);
    rewards[0].set_subtype(CURRENCY_HONOR);
    rewards[0].set_count(body->iswin() ? kWinHonor : kLossHonor);
    if (body->iswin()) {
        rewards[1].set_maintype(REWARD_CURRENCY);
        rewards[1].set_subtype(CURRENCY_GOLD);
        rewards[1].set_count(kWinGold);
    }
    p.grantAll(rewards);
    auto& r = ctx.reply<pb::OnReqSubmitPvpResultData>();
    r.set_oldrank(oldRank);
    r.set_newrank(newRank);
    for (const auto& reward : rewards) *r.add_rewards() = reward;
}

// The value a list is sorted by and shown with. Types other than power and level fall through to
// the star count; rankList checks the range beforehand.
int64_t scoreOf(const PlayerSummary& s, int type) {
    switch (type) {
        case RANK_POWER: return s.storyCe;
        case RANK_LEVEL: return s.level;
        default: return s.stars;
    }
}

void rankList(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqRankListData>();
    if (!body) return;
    const int type = body->ranklisttype();
    if (type < RANK_POWER || type > RANK_STAR || body->page() < 0) {
        ctx.fail(RC::kBadArgument, "排行榜不存在。");
        return;
    }
    PlayerSession& p = ctx.player();
    std::vector<PlayerSummary> players = ctx.world.store.playersOnServer(p.row.serverId);
    // The player's own entry as it stands in this request.
    for (auto& s : players) {
        // The store's summary may lag behind this request, so the player's own level, stars and
        // story team strength are overwritten with the live values before sorting.
        if (s.userId != p.row.userId) continue;
        s.level = p.state.base.level();
        s.stars = p.state.stars(STORY_NORMAL) + p.state.stars(STORY_HARD);
        if (const pb::PBTeam* team = teamOf(p.state, TEAM_STORY)) s.storyCe = team->teamce();
    }
    // Highest score first. The sort is stable, so players with equal scores keep the store's order
    // and still get different, consecutive ranks.
    std::stable_sort(players.begin(), players.end(), [type](const PlayerSummary& a, const PlayerSummary& b) {
        return scoreOf(a, type) > scoreOf(b, type);
    });
    // A configured page size of 0 or less is raised to 1, so that a page can hold an entry.
    const int size = std::max(1, ctx.world.options.rankPageSize);
    auto& r = ctx.reply<pb::OnReqRankListData>();
    r.set_ranklisttype(type);
    r.set_page(body->page());
    // Looks through the whole list, not just the page, so the player's rank is sent even when it
    // lies on another page.
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i].userId == p.row.userId) r.set_playerrank(static_cast<int>(i) + 1);
    }
    // Pages count from 0. With a size of 20, page 2 starts at index 40 and shows ranks 41 to 60.
    // The product is computed as size_t so that a large page number does not overflow int.
    const size_t first = size_t(body->page()) * size;
    for (size_t i = first; i < players.size() && i < first + size; ++i) {
        const PlayerSummary& s = players[i];
        pb::PBRankListUserBaseInfo& e = *r.add_list();
        e.set_userid(s.userId);
        e.set_rank(static_cast<int>(i) + 1);
        e.set_portraitid(s.portrait);
        e.set_vip(s.vip);
        e.set_monthcard(s.monthCardEnd >= ctx.world.now);
        e.set_name(s.nick);
        e.set_level(s.level);
        // The score is 64 bits wide here but 32 in the reply, so larger values are capped instead
        // of wrapping.
        e.set_score(static_cast<int32_t>(std::min<int64_t>(scoreOf(s, type), INT32_MAX)));
        auto other = s.userId == p.row.userId ? std::optional(p.state) : loadOther(ctx, s.userId);
        if (other) {
            if (const pb::PBTeam* t = teamOf(*other, TEAM_STORY)) *e.mutable_storyteaminfo() = *t;
            if (const pb::PBTeam* t = teamOf(*other, TEAM_PVP)) *e.mutable_pvpteaminfo() = *t;
        }
    }
    // With 45 players and a size of 20, page 1 is not the end (40 < 45) and page 2 is (60 >= 45).
    // A page beyond the end gives an empty list marked as the end.
    r.set_isend(first + size >= players.size());
}

void otherPlayer(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqGetOtherPlayerInfoData>();
    if (!body) return;
    auto other =
        body->userid() == ctx.player().row.userId ? std::optional(ctx.state()) : loadOther(ctx, body->userid());
    if (!other) {
        ctx.fail(RC::kBadArgument, "玩家不存在。");
        return;
    }
    auto& r = ctx.reply<pb::OnReqGetOtherPlayerInfoData>();
    r.set_name(other->base.nickname());
    r.set_portraitid(other->base.portraitid());
    // Stays 0 when the player has no month card record, which then reads as expired.
    int64_t cardEnd = 0;
    for (const auto& t : other->timeRecord.records()) {
        if (t.type() == TIME_MONTH_CARD_END) cardEnd = t.timestamp();
    }
    r.set_monthcard(cardEnd >= ctx.world.now);
    r.set_level(other->base.level());
    r.set_star(other->stars(STORY_NORMAL) + other->stars(STORY_HARD));
    // Both teams write to the same equips map, while their heroes go to separate ones.
    teamHeroes(*other, TEAM_STORY, *r.mutable_storyteamheros(), r.mutable_equips());
    teamHeroes(*other, TEAM_PVP, *r.mutable_pvpteamheros(), r.mutable_equips());
    r.set_rank(other->base.pvprank());
    r.set_userid(body->userid());
    if (const pb::PBTeam* t = teamOf(*other, TEAM_STORY)) r.set_storyteamce(t->teamce());
    if (const pb::PBTeam* t = teamOf(*other, TEAM_PVP)) r.set_pvpteamce(t->teamce());
    r.set_vip(other->base.viplevel());
}

} // namespace

void ArenaHandlers::registerAll(HandlerTable& t) {
    t.add(30, Access::Session, {}, pvpList);
    t.add(32, Access::Session, {}, checkTarget);
    t.add(33, Access::Session, {}, startPvp);
    t.add(34, Access::Session, {}, pvpResult);
    // The result changes the opponent's rank and records as well.
    t.changesOtherPlayer(34, [](const pb::RequestMsg& request) {
        const auto body = MessageBodies::unpackRequestBody(34, request.data());
        // A body that is missing or of another type gives a null pointer here, and the function
        // then answers 0 for no other player.
        const auto* result = dynamic_cast<const pb::ReqSubmitPvpResultData*>(body.get());
        return result ? result->targetuserid() : 0;
    });
    t.add(52, Access::Session, {}, rankList);
    t.add(53, Access::Session, {}, otherPlayer);
}

} // namespace devserver
