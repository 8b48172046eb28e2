/*
 * Runs campaign stages and dungeons as fights in two requests, and hands out sweeps and chapter
 * boxes. A start handler checks access and limits, takes the power and opens a battle under a key;
 * the result handler builds the same key from its own body and goes on only if endBattle accepts
 * it. A win draws rewards, adds experience for the power spent and grants both through the
 * session. The first win on a stage also opens what follows it, and the stage records written
 * there decide later sweeps and boxes.
 */
#include "devserver/core/handlers/StoryHandlers.h"

#include <algorithm>

#include "Classes/Proto/GameEnums.h"
#include "devserver/core/QuestProgress.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;
namespace RC = ResultCode;

namespace {

// A stage that costs 6 power gives 60 experience per win.
constexpr int kExpPerPower = 10;
constexpr int kMaxSweeps = 10;
constexpr int kHardChapterBase = 120000;

// The start and the result must build the same text, or the result is not matched to its battle.
// The prefix keeps stages and dungeons apart.
std::string storyKey(int type, int chapter, int stage) {
    return "story:" + std::to_string(type) + ":" + std::to_string(chapter) + ":" + std::to_string(stage);
}
std::string dungeonKey(int type, int difficult) {
    return "dungeon:" + std::to_string(type) + ":" + std::to_string(difficult);
}

// Adds one experience line for the power spent: 6 power swept 5 times gives 300. Stages that cost
// no power add no line.
void addExpReward(std::vector<pb::PBReward>& rewards, int powerCost, int times) {
    if (powerCost <= 0) return;
    pb::PBReward exp;
    exp.set_maintype(REWARD_EXP);
    exp.set_count(powerCost * kExpPerPower * times);
    rewards.push_back(exp);
}

// Passed stages count as open and can be fought again. A missing record counts as closed.
bool isOpen(const pb::PBStageRecord* rec) {
    return rec &&
        (rec->stagestate() == STAGE_OPEN || rec->stagestate() == STAGE_PASSED ||
         rec->stagestate() == STAGE_NEWLY_OPENED);
}

// Opens a stage the player has not reached yet; answers the record when it changed.
pb::PBStageRecord* openStage(PlayerState& state, int type, int chapter, int stage) {
    pb::PBStageRecord* rec = state.findStage(type, chapter, stage);
    // Stages reached earlier keep their state and give null, so a passed stage is not reset and
    // callers report only real changes.
    if (rec && rec->stagestate() != STAGE_LOCKED) return nullptr;
    // A stage that has no record yet gets one here, so records need not exist in advance.
    if (!rec) {
        rec = state.stageRecord.add_stagerecords();
        rec->set_storytype(type);
        rec->set_chapterid(chapter);
        rec->set_stageid(stage);
    }
    rec->set_stagestate(STAGE_NEWLY_OPENED);
    return rec;
}

// The stages a first pass opens: the next one of the campaign and, after a normal chapter's last stage,
// the first stage of the hard chapter with the same number.
std::vector<pb::PBStageRecord> openAfter(PlayerState& state, const GameData& data, int type, int chapter, int stage) {
    std::vector<pb::PBStageRecord> opened;
    const auto& chapters = data.stages(type);
    auto c = chapters.find(chapter);
    if (c == chapters.end()) return opened;
    // Finds the next higher stage id, so gaps do no harm: among 1, 2 and 4, stage 4 follows 2.
    auto s = c->second.upper_bound(stage);
    const StageRow* next = nullptr;
    if (s != c->second.end()) {
        next = &s->second;
    } else {
        auto nc = std::next(c);
        // The campaign goes on only within the same block of a thousand chapter ids: 110004 may
        // follow 110003, but 120001 may not.
        if (nc != chapters.end() && nc->first / 1000 == chapter / 1000 && !nc->second.empty()) {
            next = &nc->second.begin()->second;
        }
        if (type == STORY_NORMAL) {
            const auto& hard = data.stages(STORY_HARD);
            // The last three digits carry over, so a normal chapter ending in 003 leads to hard
            // chapter 120003. If that chapter has no stages, nothing is opened.
            auto h = hard.find(kHardChapterBase + chapter % 1000);
            if (h != hard.end() && !h->second.empty()) {
                if (auto* rec = openStage(state, STORY_HARD, h->first, h->second.begin()->first))
                    opened.push_back(*rec);
            }
        }
    }
    if (next) {
        if (auto* rec = openStage(state, type, next->chapterId, next->stageId)) opened.push_back(*rec);
    }
    return opened;
}

// Begins a stage fight. Taking the power is the last check, so a refused start costs neither power
// nor an attempt.
void startStory(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqStartStoryData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    const StageRow* row = ctx.data().stage(body->storytype(), body->chapterid(), body->stageid());
    pb::PBStageRecord* rec = p.state.findStage(body->storytype(), body->chapterid(), body->stageid());
    if (!row || !isOpen(rec)) {
        ctx.fail(RC::kNotAllowed, "关卡未开放。");
        return;
    }
    // A limit of 0 means the stage may be fought without a daily cap.
    if (row->dailyLimit > 0 && rec->dailycount() >= row->dailyLimit) {
        ctx.fail(RC::kDailyLimit, "今日挑战次数已用完。");
        return;
    }
    if (!p.spendPower(POWER_STORY, row->powerCost)) {
        ctx.fail(RC::kNoPower, "体力不足。");
        return;
    }
    // The attempt is counted at the start and not given back by storyResult, so a lost or
    // abandoned fight uses one up.
    rec->set_dailycount(rec->dailycount() + 1);
    p.touch(PlayerState::kStageRecord);
    ctx.beginBattle(storyKey(body->storytype(), body->chapterid(), body->stageid()));
    ctx.reply<pb::OnReqStartStoryData>().set_dailycount(rec->dailycount());
}

// Closes the battle and, on a win, updates the record, opens new stages and pays the rewards. A
// loss only sends the record back unchanged.
void storyResult(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqSubmitStoryResultData>();
    if (!body) return;
    const int type = body->storytype(), chapter = body->chapterid(), stage = body->stageid();
    // Comes before everything else, so that no result is paid without a battle begun under the
    // same key.
    if (!ctx.endBattle(storyKey(type, chapter, stage))) return;
    PlayerSession& p = ctx.player();
    const StageRow* row = ctx.data().stage(type, chapter, stage);
    pb::PBStageRecord* rec = p.state.findStage(type, chapter, stage);
    auto& r = ctx.reply<pb::OnReqSubmitStoryResultData>();
    if (!row || !rec) return;
    if (body->iswin()) {
        const int maxHp = std::max(1, p.state.base.hp());
        // The reported health is held between 0 and the player's maximum before stars are judged
        // by it.
        const int hp = std::clamp(body->lefthp(), 0, maxHp);
        // Must be read before the state is set on the next line, or no win would count as the
        // first.
        const bool first = rec->stagestate() != STAGE_PASSED;
        rec->set_stagestate(STAGE_PASSED);
        rec->set_star1(true);
        // Half the health earns the second star and full health the third. With a maximum of 101,
        // 51 left is enough for the second and 50 is not. Stars earned before are kept after a
        // weaker win.
        rec->set_star2(rec->star2() || hp * 2 >= maxHp);
        rec->set_star3(rec->star3() || hp >= maxHp);
        *r.add_changedrecords() = *rec;
        // Every opened stage travels with the fought one, so the client can update its map from
        // this single reply.
        if (first) {
            for (const auto& opened : openAfter(p.state, ctx.data(), type, chapter, stage))
                *r.add_changedrecords() = opened;
        }
        r.set_passnewstage(first);
        // The first win draws with the first-clear chances and later wins with the repeat chances.
        auto rewards = StoryHandlers::drawRewards(ctx.data(), row->rewards, first, p.rng());
        addExpReward(rewards, row->powerCost, 1);
        p.grantAll(rewards);
        for (const auto& reward : rewards) *r.add_rewards() = reward;
        // The totals are taken again from the state, so this has to come after the stars were set
        // above.
        p.state.base.set_normalstar(p.state.stars(STORY_NORMAL));
        p.state.base.set_hardstar(p.state.stars(STORY_HARD));
        p.touch(PlayerState::kBaseInfo);
        QuestProgress::add(p, QuestProgress::kStoryWins, 1);
        if (first) QuestProgress::add(p, QuestProgress::kStagesPassed, 1);
        QuestProgress::done(p, {chapter, stage});
    } else {
        *r.add_changedrecords() = *rec;
    }
    p.touch(PlayerState::kStageRecord);
}

// Gives the rewards of several wins without a fight, for stages already passed. Tickets, power and
// daily attempts must cover the full number; otherwise nothing is swept.
void sweepStory(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqSweepStoryData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    const StageRow* row = ctx.data().stage(body->storytype(), body->chapterid(), body->stageid());
    pb::PBStageRecord* rec = p.state.findStage(body->storytype(), body->chapterid(), body->stageid());
    if (body->times() < 1) {
        ctx.fail(RC::kBadArgument, "扫荡次数无效。");
        return;
    }
    // Requests above ten are cut to ten, and everything below is checked and charged for the
    // reduced number.
    const int times = std::min(body->times(), kMaxSweeps);
    if (!row || !rec || rec->stagestate() != STAGE_PASSED) {
        ctx.fail(RC::kNotAllowed, "通关后才能扫荡。");
        return;
    }
    // With a limit of 5 and 3 attempts used, a request for 3 makes 6 and is refused, not shortened
    // to 2.
    if (row->dailyLimit > 0 && rec->dailycount() + times > row->dailyLimit) {
        ctx.fail(RC::kDailyLimit, "今日挑战次数已用完。");
        return;
    }
    auto& tickets = p.state.itemOf(SPECIAL_SWEEP_TICKET);
    if (tickets.count() < times) {
        ctx.fail(RC::kNotAllowed, "扫荡券不足。");
        return;
    }
    // Power is paid after the ticket count is checked and before tickets are removed, so failing
    // here leaves the tickets untouched.
    if (!p.spendPower(POWER_STORY, row->powerCost * times)) {
        ctx.fail(RC::kNoPower, "体力不足。");
        return;
    }
    tickets.set_count(tickets.count() - times);
    rec->set_dailycount(rec->dailycount() + times);
    std::vector<pb::PBReward> rewards;
    // Each sweep rolls for itself with the repeat chances. Equal items are summed within one draw
    // but not across sweeps, so the reply can name an item several times.
    for (int i = 0; i < times; ++i) {
        auto drawn = StoryHandlers::drawRewards(ctx.data(), row->rewards, false, p.rng());
        rewards.insert(rewards.end(), drawn.begin(), drawn.end());
    }
    addExpReward(rewards, row->powerCost, times);
    p.grantAll(rewards);
    p.touch(PlayerState::kItem);
    p.touch(PlayerState::kStageRecord);
    auto& r = ctx.reply<pb::OnReqSweepStoryData>();
    r.set_dailycount(rec->dailycount());
    r.set_leftticket(tickets.count());
    for (const auto& reward : rewards) *r.add_rewards() = reward;
}

// Both values start as false, which is also the answer for a chapter without stages.
struct BoxState {
    bool allPassed = false;
    bool allStars = false;
};

// Walks the stages in the data, not the player's records, so a stage never reached makes both
// results false.
BoxState boxState(PlayerState& state, const GameData& data, int type, int chapter) {
    const auto& chapters = data.stages(type);
    auto c = chapters.find(chapter);
    BoxState b;
    if (c == chapters.end() || c->second.empty()) return b;
    // Set to true only after the test for an empty chapter; otherwise a chapter without stages
    // would count as completed.
    b.allPassed = b.allStars = true;
    for (const auto& [stage, row] : c->second) {
        const pb::PBStageRecord* rec = state.findStage(type, chapter, stage);
        b.allPassed = b.allPassed && rec && rec->stagestate() == STAGE_PASSED;
        b.allStars = b.allStars && rec && rec->star1() && rec->star2() && rec->star3();
    }
    return b;
}

// Matches on the chapter id alone, so normal and hard chapters need different ids. Null means that
// no box was claimed for the chapter.
pb::PBChapterBoxRecord* findBox(PlayerState& state, int chapter) {
    for (auto& b : *state.chapterBox.mutable_boxrecords()) {
        if (b.chapterid() == chapter) return &b;
    }
    return nullptr;
}

// Only reports and changes nothing. The star condition is for display: unlock follows from all
// stages being passed, the same test getChapterBox uses.
void checkChapterBox(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqCheckChapterBoxData>();
    if (!body) return;
    if (!ctx.data().chapterReward(body->storytype(), body->chapterid())) {
        ctx.fail(RC::kBadArgument, "章节不存在。");
        return;
    }
    const BoxState b = boxState(ctx.state(), ctx.data(), body->storytype(), body->chapterid());
    auto& r = ctx.reply<pb::OnReqCheckChapterBoxData>();
    r.set_storytype(body->storytype());
    r.set_chapterid(body->chapterid());
    r.set_condition1(b.allPassed);
    r.set_condition2(b.allStars);
    r.set_unlock(b.allPassed);
}

void getChapterBox(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqGetChapterBoxData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    const auto* rewards = ctx.data().chapterReward(body->storytype(), body->chapterid());
    pb::PBChapterBoxRecord* box = findBox(p.state, body->chapterid());
    if (!rewards || (box && box->isgot()) ||
        !boxState(p.state, ctx.data(), body->storytype(), body->chapterid()).allPassed) {
        ctx.fail(RC::kNotAllowed, "宝箱不能领取。");
        return;
    }
    // The record is made at the first claim. From then on its isgot flag makes the check above
    // refuse a second one.
    if (!box) box = p.state.chapterBox.add_boxrecords();
    box->set_storytype(body->storytype());
    box->set_chapterid(body->chapterid());
    box->set_isgot(true);
    p.touch(PlayerState::kChapterBox);
    p.grantAll(*rewards);
    auto& r = ctx.reply<pb::OnReqGetChapterBoxData>();
    r.set_storytype(body->storytype());
    r.set_chapterid(body->chapterid());
    r.set_isgot(true);
    for (const auto& reward : *rewards) *r.add_rewards() = reward;
}

// Clears the newly opened mark once the player has seen the stage. Other states are left alone
// without an error, so a repeated request cannot unlock a stage or undo a pass.
void signStage(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqSignStageData>();
    if (!body) return;
    pb::PBStageRecord* rec = ctx.state().findStage(body->storytype(), body->chapterid(), body->stageid());
    if (rec && rec->stagestate() == STAGE_NEWLY_OPENED) {
        rec->set_stagestate(STAGE_OPEN);
        ctx.player().touch(PlayerState::kStageRecord);
    }
}

// Begins a dungeon fight, which has no stage record; attempts are held in the player's daily
// counters instead.
void startDungeon(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqStartDungeonData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    const DungeonRow* row = ctx.data().dungeon(body->dungeontype(), body->difficult());
    // Gold dungeons use the first counter and all other types share the second.
    const int limit = body->dungeontype() == DUNGEON_GOLD ? DAILY_DUNGEON_1 : DAILY_DUNGEON_2;
    if (!row) {
        ctx.fail(RC::kBadArgument, "副本不存在。");
        return;
    }
    if (p.dailyLeft(limit) <= 0) {
        ctx.fail(RC::kDailyLimit, "今日挑战次数已用完。");
        return;
    }
    if (!p.spendPower(POWER_STORY, row->powerCost)) {
        ctx.fail(RC::kNoPower, "体力不足。");
        return;
    }
    // Counted only once the power is paid, but already at the start, so a lost fight uses up an
    // attempt too.
    p.useDaily(limit);
    ctx.beginBattle(dungeonKey(body->dungeontype(), body->difficult()));
}

void dungeonResult(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqSubmitDungeonResultData>();
    if (!body) return;
    if (!ctx.endBattle(dungeonKey(body->dungeontype(), body->difficult()))) return;
    auto& r = ctx.reply<pb::OnReqSubmitDungeonResultData>();
    const DungeonRow* row = ctx.data().dungeon(body->dungeontype(), body->difficult());
    // The reply already exists at this point, so a loss is answered with an empty reward list and
    // not with an error.
    if (!row || !body->iswin()) return;
    PlayerSession& p = ctx.player();
    // Passing true makes every win use the first-clear chances, since no earlier clears are looked
    // up for dungeons.
    auto rewards = StoryHandlers::drawRewards(ctx.data(), row->rewards, true, p.rng());
    addExpReward(rewards, row->powerCost, 1);
    p.grantAll(rewards);
    for (const auto& reward : rewards) *r.add_rewards() = reward;
    QuestProgress::add(p, QuestProgress::kDungeonWins, 1);
}

} // namespace

// Rolls once for each reference and then picks an amount. References without an award row or with
// a chance of 0 or less are skipped before any roll.
std::vector<pb::PBReward> StoryHandlers::drawRewards(const GameData& data, const std::vector<StageRewardRef>& refs,
                                                     bool firstClear, ServerRandom& rng) {
    std::vector<pb::PBReward> out;
    for (const auto& ref : refs) {
        const StageAwardRow* award = data.stageAward(ref.rewardId);
        const int chance = firstClear ? ref.firstProb : ref.secondProb;
        if (!award || chance <= 0) continue;
        // Chances up to 100 are percentages, and larger ones are parts of 10000: 60 means 60
        // percent and 2500 means 25 percent. A chance of 100 always hits, because the roll runs
        // from 0 to 99.
        const int scale = chance > 100 ? 10000 : 100;
        if (static_cast<int>(rng() % scale) >= chance) continue;
        // Sorting the bounds keeps the span below at 1 or more even if the row has them reversed.
        const int lo = std::min(award->min, award->max), hi = std::max(award->min, award->max);
        // Both ends can occur: for 3 to 5 the remainder is 0, 1 or 2, which gives 3, 4 or 5.
        const int amount = lo + static_cast<int>(rng() % static_cast<uint64_t>(hi - lo + 1));
        if (amount <= 0) continue;
        // Equal items are summed into one line.
        auto same = std::find_if(out.begin(), out.end(), [&](const pb::PBReward& r) {
            return r.maintype() == award->itemType && r.subtype() == award->itemSubType;
        });
        if (same != out.end()) {
            same->set_count(same->count() + amount);
            continue;
        }
        pb::PBReward r;
        r.set_maintype(award->itemType);
        r.set_subtype(award->itemSubType);
        r.set_count(amount);
        out.push_back(r);
    }
    return out;
}

// The empty braces have two reasons: checkChapterBox changes nothing, and the dungeon handlers
// touch no part themselves but leave power, daily counts and rewards to the session.
void StoryHandlers::registerAll(HandlerTable& t) {
    t.add(24, Access::Session, {PlayerState::kStageRecord}, startStory);
    t.add(25, Access::Session, {PlayerState::kStageRecord}, storyResult);
    t.add(26, Access::Session, {PlayerState::kStageRecord, PlayerState::kItem}, sweepStory);
    t.add(27, Access::Session, {}, checkChapterBox);
    t.add(28, Access::Session, {PlayerState::kChapterBox}, getChapterBox);
    t.add(29, Access::Session, {PlayerState::kStageRecord}, signStage);
    t.add(59, Access::Session, {}, startDungeon);
    t.add(60, Access::Session, {}, dungeonResult);
}

} // namespace devserver
