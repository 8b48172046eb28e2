/*
 * Runs the tower climb: starting a floor, taking its result and going back to an earlier floor.
 * The three handlers share the count of the EVENT_TOWER_LAYER event, which holds the floor to
 * fight next, counted from 1. A start opens a battle keyed by its floor, and a result must close
 * that same key before a win pays out and moves the count up. Winning the last floor leaves the
 * count one past the table, which blocks further starts until a reset.
 */
#include "devserver/core/handlers/TowerHandlers.h"

#include "Classes/Proto/GameEnums.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;
namespace RC = ResultCode;

namespace {

int floors(const GameData& data) { return static_cast<int>(data.towerLayers().size()); }

void startTower(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqStartTowerData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    const int floor = p.state.eventOf(EVENT_TOWER_LAYER).count();
    // Checked before the power is spent, so a refused floor costs no attempt.
    if (body->layer() != floor || floor < 1 || floor > floors(ctx.data())) {
        ctx.fail(RC::kNotAllowed, "不能挑战该层。");
        return;
    }
    if (!p.spendPower(POWER_TOWER, 1)) {
        ctx.fail(RC::kNoPower, "挑战次数不足。");
        return;
    }
    ctx.beginBattle("tower:" + std::to_string(floor));
    auto& r = ctx.reply<pb::OnReqStartTowerData>();
    r.set_layer(floor);
    // Positions count from 1 and move on only for ids found in the table: if the second of three
    // is missing, the others take 1 and 2.
    int pos = 1;
    for (int id : ctx.data().towerLayers()[floor - 1].battleArray) {
        const TowerHeroRow* row = ctx.data().towerHero(id);
        if (!row) continue;
        pb::PBHeroValue& v = (*r.mutable_battlearray())[pos++];
        v.set_heroid(row->heroId);
        v.set_level(row->level);
        v.set_star(row->star);
        v.add_skilllevel(1);
        // The second entry turns to 1 at level 10 and the third at level 20, so a level 15 hero
        // gets 1, 1, 0.
        v.add_skilllevel(row->level >= 10 ? 1 : 0);
        v.add_skilllevel(row->level >= 20 ? 1 : 0);
        v.set_hp(row->hp);
        v.set_atk(row->atk);
        v.set_pd(row->pD);
        v.set_md(row->mD);
        v.set_crit(row->crit);
        v.set_critval(row->critValue);
        v.set_dodge(row->dodge);
    }
}

void towerResult(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqSubmitTowerResultData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    if (!ctx.endBattle("tower:" + std::to_string(body->layer()))) return;
    auto& floor = p.state.eventOf(EVENT_TOWER_LAYER);
    auto& r = ctx.reply<pb::OnReqSubmitTowerResultData>();
    if (body->iswin() && body->layer() >= 1 && body->layer() <= floors(ctx.data())) {
        const auto& rewards = ctx.data().towerLayers()[body->layer() - 1].rewards;
        p.grantAll(rewards);
        for (const auto& reward : rewards) *r.add_rewards() = reward;
        floor.set_count(body->layer() + 1);
        p.touch(PlayerState::kEventRecord);
    }
    r.set_curlayer(floor.count());
}

void resetTower(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqResetTowerData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    auto& floor = p.state.eventOf(EVENT_TOWER_LAYER);
    if (body->mode() == 1) {
        // Mode 1 needs a finished tower: with 100 floors the count must be 101. It leads only to
        // floor 1 and is free.
        if (floor.count() <= floors(ctx.data()) || body->layer() != 1) {
            ctx.fail(RC::kNotAllowed, "尚未通关。");
            return;
        }
    } else if (body->mode() == 2) {
        // The price grows with every ten floors: at the default cost of 50, floor 30 gives step 3
        // and costs 150 diamonds, while floor 1 gives step 0.
        const int step = body->layer() / 10;
        const bool wellFormed = body->layer() == 1 || (body->layer() % 10 == 0 && body->layer() > 0);
        if (!wellFormed || body->layer() >= floor.count()) {
            ctx.fail(RC::kBadArgument, "不能重置到该层。");
            return;
        }
        auto& last = p.state.timeOf(TIME_TOWER_RESET);
        const int interval = ctx.data().configInt("Tower_Reset_Interval", 0);
        // A zero timestamp means no earlier mode 2 reset, so there is nothing to wait for.
        if (last.timestamp() != 0 && p.now() - last.timestamp() < interval) {
            ctx.fail(RC::kNotAllowed, "重置冷却中。");
            return;
        }
        if (!p.spendCurrency(CURRENCY_DIAMOND, int64_t(ctx.data().configInt("Tower_Reset_Cost", 50)) * step)) {
            ctx.fail(RC::kNoDiamond, "钻石不足。");
            return;
        }
        last.set_timestamp(static_cast<int32_t>(p.now()));
        p.touch(PlayerState::kTimeRecord);
    } else {
        ctx.fail(RC::kBadArgument, "参数错误。");
        return;
    }
    floor.set_count(body->layer());
    p.touch(PlayerState::kEventRecord);
    ctx.reply<pb::OnReqResetTowerData>().set_curlayer(floor.count());
}

} // namespace

void TowerHandlers::registerAll(HandlerTable& t) {
    t.add(67, Access::Session, {PlayerState::kEventRecord}, startTower);
    t.add(68, Access::Session, {PlayerState::kEventRecord}, towerResult);
    t.add(69, Access::Session, {PlayerState::kEventRecord}, resetTower);
}

} // namespace devserver
