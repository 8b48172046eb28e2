/*
 * Applies the changes a player makes to heroes, equipment and teams. Each handler reads its typed
 * body, finds its targets in the session state, refuses bad requests before it alters them, then
 * writes the new values and marks the changed parts with touch. Wearing is recorded twice, as an
 * item uid in the hero's slot and as a hero id on the item, and wear keeps both sides in step for
 * the manual and the automatic path. Enhancement relies on that hero id to refuse worn items as
 * material.
 */
#include "devserver/core/handlers/HeroHandlers.h"

#include <algorithm>
#include <set>

#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Proto/GameEnums.h"
#include "devserver/core/QuestProgress.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;
namespace RC = ResultCode;

namespace {

// Star up is refused from this star on, so 5 to 6 is the last step.
constexpr int kMaxStar = 6;

// Sets the failure itself, so callers only have to return when they get null.
pb::PBHero* heroOrFail(RequestContext& ctx, int heroId) {
    pb::PBHero* hero = ctx.state().findHero(heroId);
    if (!hero) ctx.fail(RC::kBadArgument, "英雄不存在。");
    return hero;
}

// A hero without a data row is priced as rarity 1.
int heroRare(const GameData& data, int heroId) {
    const HeroRow* row = data.hero(heroId);
    return row ? row->rare : 1;
}

// Checks the whole team sent before clearing the stored one, so a refused request leaves the old
// line-up intact.
void changeTeam(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqChangeTeamData>();
    if (!body) return;
    const pb::PBTeam& sent = body->teaminfo();
    pb::PBTeam* team = ctx.state().findTeam(sent.teamtype(), sent.teamidx());
    if (!team || (sent.teamtype() != TEAM_STORY && sent.teamtype() != TEAM_PVP)) {
        ctx.fail(RC::kBadArgument, "队伍不存在。");
        return;
    }
    std::set<int> seen;
    for (const auto& [pos, heroId] : sent.slots()) {
        // Ids of zero or below mean an empty place and may repeat. A positive id must belong to an
        // owned hero and appear once: with hero 5 at positions 1 and 2, the second insert fails
        // and the team is refused.
        const bool badHero = heroId > 0 && (!ctx.state().findHero(heroId) || !seen.insert(heroId).second);
        if (pos < 1 || pos > 6 || badHero) {
            ctx.fail(RC::kBadArgument, "队伍配置有误。");
            return;
        }
    }
    team->clear_slots();
    // All six positions are written, with 0 for those the client left out, so readers find every
    // key after a change.
    for (int pos = 1; pos <= 6; ++pos) {
        auto it = sent.slots().find(pos);
        (*team->mutable_slots())[pos] = it == sent.slots().end() ? 0 : std::max(0, it->second);
    }
    team->set_teamce(std::max<int64_t>(0, sent.teamce()));
    team->set_isselected(true);
    ctx.player().touch(PlayerState::kTeam);
}

// Stores the power figure the client sends for a team. A negative one is refused here, while
// changeTeam raises it to 0.
void submitTeamCe(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqSubmitTeamCEData>();
    if (!body) return;
    pb::PBTeam* team = ctx.state().findTeam(body->teamtype(), body->teamidx());
    if (!team || body->teamce() < 0) {
        ctx.fail(RC::kBadArgument, "队伍不存在。");
        return;
    }
    team->set_teamce(body->teamce());
    ctx.player().touch(PlayerState::kTeam);
}

// Raises a hero by several levels at once, all or nothing: if the cap or the gold does not allow
// the full number, no level is gained. Counts above 10 are cut to 10.
void heroLevelUp(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqHeroLevelUpData>();
    if (!body) return;
    pb::PBHero* hero = heroOrFail(ctx, body->heroid());
    if (!hero) return;
    PlayerSession& p = ctx.player();
    if (body->count() < 1) {
        ctx.fail(RC::kBadArgument, "升级次数无效。");
        return;
    }
    const int levels = std::min(body->count(), 10);
    // The lower of player level and configured maximum applies. For a player at level 12 with a
    // maximum of 60 the cap is 12, so a hero at level 10 may gain 2 levels, but a request for 3 is
    // refused.
    const int cap = std::min(p.state.base.level(), ctx.data().configInt("HeroMaxLevel", 60));
    if (hero->level() + levels > cap) {
        ctx.fail(RC::kNotAllowed, "英雄等级不能超过玩家等级。");
        return;
    }
    // Each level is priced from the level it starts at: 3 levels from level 7 add up the prices of
    // 7, 8 and 9.
    int64_t cost = 0;
    for (int i = 0; i < levels; ++i)
        cost += ctx.data().heroLevelUpCost(heroRare(ctx.data(), hero->heroid()), hero->level() + i);
    if (!p.spendCurrency(CURRENCY_GOLD, cost)) {
        ctx.fail(RC::kLevelUpNoGold, "金币不足。");
        return;
    }
    hero->set_level(hero->level() + levels);
    // Has to follow set_level, since it works from the hero's level, and precede the reply, which
    // reads the skill levels.
    PlayerSession::learnSkillsByLevel(*hero);
    p.touch(PlayerState::kHero);
    auto& r = ctx.reply<pb::OnReqHeroLevelUpData>();
    r.set_heroid(hero->heroid());
    r.set_level(hero->level());
    // The reply names all three skill slots, with 0 for one that has no entry.
    for (int slot = 1; slot <= 3; ++slot) {
        auto level = hero->skilllevels().find(slot);
        (*r.mutable_skilllevels())[slot] = level == hero->skilllevels().end() ? 0 : level->second;
    }
}

// Trades gold and the hero's own fragments for one star.
void heroStarUp(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqHeroStarUpData>();
    if (!body) return;
    pb::PBHero* hero = heroOrFail(ctx, body->heroid());
    if (!hero) return;
    if (hero->star() >= kMaxStar) {
        ctx.fail(RC::kNotAllowed, "英雄已满星。");
        return;
    }
    PlayerSession& p = ctx.player();
    const std::string star = std::to_string(hero->star());
    // Costs are looked up under the current star, not the one being reached. At star 3 the key
    // ends in 3, and the fallbacks are 30 fragments and 15000 gold.
    const int fragCost = ctx.data().configInt("StarUpCost_" + star, 10 * hero->star());
    const int goldCost = ctx.data().configInt("StarUpCoinCost_" + star, 5000 * hero->star());
    auto& frag = p.state.fragOf(hero->heroid());
    // Both balances are tested before either is spent; otherwise a player short of fragments would
    // still lose the gold.
    if (p.currency(CURRENCY_GOLD) < goldCost) {
        ctx.fail(RC::kStarUpNoGold, "金币不足。");
        return;
    }
    if (frag.count() < fragCost) {
        ctx.fail(RC::kStarUpNoFrag, "碎片不足。");
        return;
    }
    p.spendCurrency(CURRENCY_GOLD, goldCost);
    frag.set_count(frag.count() - fragCost);
    hero->set_star(hero->star() + 1);
    p.touch(PlayerState::kHero);
    p.touch(PlayerState::kFrag);
    auto& r = ctx.reply<pb::OnReqHeroStarUpData>();
    r.set_heroid(hero->heroid());
    r.set_star(hero->star());
    r.set_leftfrag(frag.count());
}

// Raises one of the three skills by one level. The gold is taken by the last check, so a refusal
// costs nothing.
void heroSkillUp(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqHeroSkillLevelUpData>();
    if (!body) return;
    pb::PBHero* hero = heroOrFail(ctx, body->heroid());
    if (!hero) return;
    // A skill without an entry counts as level 0 and is refused below: this handler improves
    // learned skills but does not teach new ones.
    auto it = hero->skilllevels().find(body->skillidx());
    const int level = it == hero->skilllevels().end() ? 0 : it->second;
    // The hero needs five levels for each level the skill already has, so going from 3 to 4 takes
    // hero level 15.
    if (body->skillidx() < 1 || body->skillidx() > 3 || level < 1 || hero->level() < 5 * level) {
        ctx.fail(RC::kNotAllowed, "技能不能升级。");
        return;
    }
    if (!ctx.player().spendCurrency(CURRENCY_GOLD, QMUpgradeFunc::calSkillLevelUpNeedCoin(level))) {
        ctx.fail(RC::kSkillUpNoGold, "金币不足。");
        return;
    }
    (*hero->mutable_skilllevels())[body->skillidx()] = level + 1;
    ctx.player().touch(PlayerState::kHero);
    auto& r = ctx.reply<pb::OnReqHeroSkillLevelUpData>();
    r.set_heroid(hero->heroid());
    r.set_skillidx(body->skillidx());
    r.set_skllllevel(level + 1);
}

// Puts an item on a hero's slot, taking off what was there; answers the uid taken off.
std::string wear(PlayerState& state, pb::PBHero& hero, int slot, pb::PBEquip* item) {
    std::string off;
    auto& equips = *hero.mutable_equips();
    auto worn = equips.find(slot);
    if (worn != equips.end() && !worn->second.empty()) {
        if (pb::PBEquip* old = state.findEquip(worn->second)) old->set_heroid(0);
        // The uid is copied now because worn points at the map entry that is overwritten further
        // down.
        off = worn->second;
    }
    if (item) {
        // An item worn by another hero moves over, and its place there is emptied so that two
        // heroes never name the same item. The slot number is the same on both, because suits ties
        // an item to the slot of its type.
        if (item->heroid() != 0 && item->heroid() != hero.heroid()) {
            if (pb::PBHero* other = state.findHero(item->heroid())) (*other->mutable_equips())[slot] = "";
        }
        item->set_heroid(hero.heroid());
        equips[slot] = item->uid();
    } else {
        equips[slot] = "";
    }
    // Putting on the item that was already in the slot takes nothing off, so the answer is empty
    // in that case.
    return off == (item ? item->uid() : std::string()) ? std::string() : off;
}

// The item's type must equal the slot, and its attack type must be 0 or match the hero's. A hero
// without a data row skips the attack type test, but an item without one never fits, which lets
// autoEquip read the row of any item that passed.
bool suits(const GameData& data, const pb::PBEquip& item, int slot, int heroId) {
    const EquipRow* row = data.equip(item.equipid());
    const HeroRow* hero = data.hero(heroId);
    return row && row->type == slot && (!hero || row->atkType == 0 || row->atkType == hero->atkType);
}

// Puts on the named item, or clears the slot when the uid is empty.
void changeEquip(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqChangeEquipData>();
    if (!body) return;
    pb::PBHero* hero = heroOrFail(ctx, body->heroid());
    if (!hero) return;
    const int slot = body->equiptype();
    pb::PBEquip* item = ctx.state().findEquip(body->equipuid());
    // A uid that is not empty but matches no item is refused here; without that test it would
    // reach wear as null and strip the slot.
    if (slot < EQUIP_WEAPON || slot > EQUIP_ARTIFACT || (!body->equipuid().empty() && !item) ||
        (item && !suits(ctx.data(), *item, slot, hero->heroid()))) {
        ctx.fail(RC::kBadArgument, "装备不能穿戴。");
        return;
    }
    const std::string off = wear(ctx.state(), *hero, slot, item);
    ctx.player().touch(PlayerState::kHero);
    ctx.player().touch(PlayerState::kEquip);
    auto& r = ctx.reply<pb::OnReqChangeEquipData>();
    r.set_heroid(hero->heroid());
    r.set_equiptype(slot);
    r.set_takeoffequip(off);
    for (const auto& [s, uid] : hero->equips()) (*r.mutable_equips())[s] = uid;
}

// Type 1 fills the hero's empty slots with free items, and type 2 takes everything off and lists
// the removed uids.
void autoEquip(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqAutoEquipData>();
    if (!body) return;
    pb::PBHero* hero = heroOrFail(ctx, body->heroid());
    if (!hero) return;
    if (body->type() != 1 && body->type() != 2) {
        ctx.fail(RC::kBadArgument, "参数错误。");
        return;
    }
    auto& r = ctx.reply<pb::OnReqAutoEquipData>();
    r.set_heroid(hero->heroid());
    for (int slot = EQUIP_WEAPON; slot <= EQUIP_ARTIFACT; ++slot) {
        auto worn = hero->equips().find(slot);
        const bool empty = worn == hero->equips().end() || worn->second.empty();
        if (body->type() == 2) {
            if (!empty) r.add_takeoffequips(wear(ctx.state(), *hero, slot, nullptr));
            continue;
        }
        // Worn items stay even if a better one is free, so type 1 never replaces anything.
        if (!empty) continue;
        // The best free item for the slot: rarest, then highest level.
        pb::PBEquip* best = nullptr;
        for (auto& e : *ctx.state().equip.mutable_equips()) {
            if (e.heroid() != 0 || !suits(ctx.data(), e, slot, hero->heroid())) continue;
            // Pairs compare rarity first and level second: rarity 4 at level 0 beats rarity 3 at
            // level 20. On a tie the item found first is kept, as only a greater key replaces it.
            auto key = [&](const pb::PBEquip& x) { return std::pair(ctx.data().equip(x.equipid())->rare, x.level()); };
            if (!best || key(e) > key(*best)) best = &e;
        }
        if (best) wear(ctx.state(), *hero, slot, best);
    }
    for (const auto& [s, uid] : hero->equips()) (*r.mutable_equips())[s] = uid;
    ctx.player().touch(PlayerState::kHero);
    ctx.player().touch(PlayerState::kEquip);
}

// Buys a hero with its fragments. Heroes already owned are refused, so no hero is added twice.
void unlockHero(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqUnlockHeroData>();
    if (!body) return;
    const HeroRow* row = ctx.data().hero(body->heroid());
    if (!row || ctx.state().findHero(body->heroid())) {
        ctx.fail(RC::kNotAllowed, "不能解锁该英雄。");
        return;
    }
    PlayerSession& p = ctx.player();
    const std::vector<int> costs = ctx.data().configIntList("UnlockHeroCost");
    // The list is indexed by rarity counted from 1, so rarity 3 reads costs[2]. If the list is
    // shorter than that, the price is 10 per rarity step, here 30.
    const int cost = row->rare <= static_cast<int>(costs.size()) ? costs[row->rare - 1] : 10 * row->rare;
    auto& frag = p.state.fragOf(row->id);
    if (frag.count() < cost) {
        ctx.fail(RC::kNotAllowed, "碎片不足。");
        return;
    }
    frag.set_count(frag.count() - cost);
    pb::PBHero& hero = p.addHero(row->id);
    p.touch(PlayerState::kFrag);
    auto& r = ctx.reply<pb::OnReqUnlockHeroData>();
    *r.mutable_heroinfo() = hero;
    *r.mutable_leftfrag() = frag;
}

void clearHeroNew(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqClearHeroNewData>();
    if (!body) return;
    pb::PBHero* hero = heroOrFail(ctx, body->heroid());
    if (!hero) return;
    hero->set_isnew(false);
    ctx.player().touch(PlayerState::kHero);
}

// Takes 1 to lock and 0 to unlock; other values are refused. A locked item cannot be used up as
// material by enhanceEquip.
void lockEquip(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqLockEquipData>();
    if (!body) return;
    pb::PBEquip* item = ctx.state().findEquip(body->uid());
    if (!item || (body->lockorunlock() != 0 && body->lockorunlock() != 1)) {
        ctx.fail(RC::kBadArgument, "装备不存在。");
        return;
    }
    item->set_islock(body->lockorunlock() == 1);
    ctx.player().touch(PlayerState::kEquip);
    auto& r = ctx.reply<pb::OnReqLockEquipData>();
    r.set_uid(item->uid());
    r.set_islock(item->islock());
}

// Feeds other items to one item for experience. All materials, the level limit and the gold are
// checked before anything is changed, so a refusal keeps both the materials and the item as they
// were.
void enhanceEquip(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqEnhanceEquiopData>();
    if (!body) return;
    PlayerState& state = ctx.state();
    const GameData& data = ctx.data();
    pb::PBEquip* item = state.findEquip(body->uid());
    const EquipRow* row = item ? data.equip(item->equipid()) : nullptr;
    if (!row) {
        ctx.fail(RC::kBadArgument, "装备不存在。");
        return;
    }
    if (body->materials().empty()) {
        ctx.fail(RC::kBadArgument, "请选择强化材料。");
        return;
    }
    // Serves twice: it rejects a uid sent more than once, and later tells which items to delete.
    std::set<std::string> used;
    int gained = 0;
    for (const auto& uid : body->materials()) {
        const pb::PBEquip* m = state.findEquip(uid);
        const EquipRow* mRow = m ? data.equip(m->equipid()) : nullptr;
        if (!mRow || uid == item->uid() || m->islock() || m->heroid() != 0 || !used.insert(uid).second) {
            ctx.fail(RC::kBadArgument, "强化材料不可用。");
            return;
        }
        const EnhanceRow* e = data.enhance(mRow->rare, m->level());
        // A material is worth the table value for its own rarity and level, or 10 without a row,
        // plus the experience it holds. A value of 20 with 35 stored gives 55.
        gained += (e ? e->expValue : 10) + m->exp();
    }
    // Level 0 has a row of its own, so the highest level is one less than the row count: 11 rows
    // allow level 10 even if the configured maximum is 30.
    const int maxLevel = std::min(data.configInt("EquipMaxLevel", 30), std::max(0, data.enhanceRows(row->rare) - 1));
    if (item->level() >= maxLevel) {
        ctx.fail(RC::kNotAllowed, "装备已强化至最高等级。");
        return;
    }
    const EnhanceRow* here = data.enhance(row->rare, item->level());
    // The coin price of the item's present level is charged per material, so 200 with 3 materials
    // costs 600.
    const int64_t cost = int64_t(here ? here->costCoin : 100) * body->materials_size();
    if (!ctx.player().spendCurrency(CURRENCY_GOLD, cost)) {
        ctx.fail(RC::kNoGold, "金币不足。");
        return;
    }
    // Experience beyond the highest level is not kept.
    int64_t cap = 0;
    for (int l = 0; l < maxLevel; ++l) cap += data.enhance(row->rare, l) ? data.enhance(row->rare, l)->needExp : 0;
    const int oldLevel = item->level();
    const int64_t exp = std::min<int64_t>(cap, int64_t(item->exp()) + gained);
    // The level is worked out again from 0, because the stored experience is the total ever
    // gained. With needs of 100, 150 and 200, a total of 260 passes two steps and leaves 10, which
    // gives level 2, while 260 is what gets stored.
    int level = 0;
    int64_t left = exp;
    while (level < maxLevel && data.enhance(row->rare, level) && left >= data.enhance(row->rare, level)->needExp) {
        left -= data.enhance(row->rare, level)->needExp;
        ++level;
    }
    item->set_exp(static_cast<int32_t>(exp));
    item->set_level(level);
    // Copied so that the reply does not need the item pointer once the list is being cut.
    const std::string uid = item->uid();
    auto& list = *state.equip.mutable_equips();
    // Runs backwards, so a deletion shifts only entries that were already visited.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (used.count(list.Get(i).uid())) list.DeleteSubrange(i, 1);
    }
    ctx.player().touch(PlayerState::kEquip);
    // Counts one per request, however many materials went in.
    QuestProgress::add(ctx.player(), QuestProgress::kEnhancements, 1);
    auto& r = ctx.reply<pb::OnReqEnhanceEquiopData>();
    r.set_uid(uid);
    for (const auto& m : body->materials()) r.add_materials(m);
    r.set_oldlv(oldLevel);
    r.set_newlv(level);
    r.set_exp(static_cast<int32_t>(exp));
}

} // namespace

// The braces name only team, hero, fragment and equipment parts; the gold that several of these
// handlers spend is not listed there.
void HeroHandlers::registerAll(HandlerTable& t) {
    t.add(23, Access::Session, {PlayerState::kTeam}, changeTeam);
    t.add(54, Access::Session, {PlayerState::kTeam}, submitTeamCe);
    t.add(35, Access::Session, {PlayerState::kHero}, heroLevelUp);
    t.add(36, Access::Session, {PlayerState::kHero, PlayerState::kFrag}, heroStarUp);
    t.add(37, Access::Session, {PlayerState::kHero}, heroSkillUp);
    t.add(38, Access::Session, {PlayerState::kHero, PlayerState::kEquip}, changeEquip);
    t.add(39, Access::Session, {PlayerState::kHero, PlayerState::kEquip}, autoEquip);
    t.add(40, Access::Session, {PlayerState::kHero, PlayerState::kFrag}, unlockHero);
    t.add(41, Access::Session, {PlayerState::kHero}, clearHeroNew);
    t.add(42, Access::Session, {PlayerState::kEquip}, lockEquip);
    t.add(43, Access::Session, {PlayerState::kEquip}, enhanceEquip);
}

} // namespace devserver
