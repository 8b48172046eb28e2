/*
 * Serves the requests that give or take goods: daily and VIP rewards, summons, quests, shops,
 * quick purchases, paid orders and gift codes. The handlers share one pattern: check, take the
 * price or mark the claim, then grant and reply, so a refused request returns before anything is
 * granted. Claims and counters live in the player's state, and changed parts are marked with
 * touch; orders and used gift codes live in the store. Payment takes two requests: payOrder stores
 * an order, and buyReward later settles it and hands out the goods through deliver, which also
 * sets the mark that firstChargeReward needs.
 */
#include "devserver/core/handlers/EconomyHandlers.h"

#include <algorithm>

#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Proto/GameEnums.h"
#include "devserver/core/NewPlayerFactory.h"
#include "devserver/core/QuestProgress.h"
#include "devserver/core/SecureToken.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;
namespace RC = ResultCode;

namespace {

pb::PBReward reward(int mainType, int subType, int count) {
    pb::PBReward r;
    r.set_maintype(mainType);
    r.set_subtype(subType);
    r.set_count(count);
    return r;
}

template <typename Reply>
void grantAndReply(PlayerSession& p, const std::vector<pb::PBReward>& rewards, Reply& reply) {
    // The reply lists the rewards as they were passed in, not what grantAll made of them.
    p.grantAll(rewards);
    for (const auto& r : rewards) *reply.add_rewards() = r;
}

// PBQuest states: listed and counting, and reward taken.
constexpr int kQuestActive = 1;
constexpr int kQuestClaimed = 2;

// Compares days as dayOf counts them, not elapsed seconds, so a daily reward does not need a full
// 24 hours between claims.
bool sameDay(int64_t a, int64_t b) { return PlayerSession::dayOf(a) == PlayerSession::dayOf(b); }

// The card still counts in the very second it ends. ArenaHandlers uses the same comparison for the
// flag it shows.
bool hasMonthCard(PlayerSession& p) { return p.state.timeOf(TIME_MONTH_CARD_END).timestamp() >= p.now(); }

void monthCardReward(RequestContext& ctx) {
    PlayerSession& p = ctx.player();
    auto& last = p.state.timeOf(TIME_MONTH_CARD_REWARD);
    // A timestamp of 0 means the reward was never taken, so the day comparison is skipped. A
    // player without a card gets the same failure as one who has already claimed.
    if (!hasMonthCard(p) || (last.timestamp() != 0 && sameDay(last.timestamp(), p.now()))) {
        ctx.fail(RC::kNotAllowed, "今日已领取月卡奖励。");
        return;
    }
    // The claim is stamped before the reward is given, so a second request on the same day stops
    // at the check above.
    last.set_timestamp(static_cast<int32_t>(p.now()));
    p.touch(PlayerState::kTimeRecord);
    grantAndReply(p, {reward(REWARD_CURRENCY, CURRENCY_DIAMOND, ctx.data().configInt("MonthCardDailyGem", 100))},
                  ctx.reply<pb::OnReqGetMonthCardRewardData>());
}

void vipDailyReward(RequestContext& ctx) {
    PlayerSession& p = ctx.player();
    auto& last = p.state.timeOf(TIME_VIP_DAILY_REWARD);
    const int vip = p.state.base.viplevel();
    if (vip <= 0 || (last.timestamp() != 0 && sameDay(last.timestamp(), p.now()))) {
        ctx.fail(RC::kNotAllowed, "不能领取贵族奖励。");
        return;
    }
    last.set_timestamp(static_cast<int32_t>(p.now()));
    p.touch(PlayerState::kTimeRecord);
    // The reward grows with the VIP level: level 3 gives 60 diamonds. Level 0 was refused above.
    grantAndReply(p, {reward(REWARD_CURRENCY, CURRENCY_DIAMOND, 20 * vip)},
                  ctx.reply<pb::OnReqGetVipDailyRewardData>());
}

void vipGiftReward(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqGetVipGiftRewardData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    auto& taken = p.state.gameOf(GAME_VIP_GIFT_LEVEL);
    const auto& vip = ctx.data().vipLevels();
    const int level = body->giftlevel();
    // Gifts are taken strictly in order, one level at a time. With two taken, only level 3 is
    // accepted, and only if the player has reached VIP 3 and the table has a third row.
    if (level != taken.count() + 1 || level > p.state.base.viplevel() || level > static_cast<int>(vip.size())) {
        ctx.fail(RC::kNotAllowed, "不能领取该礼包。");
        return;
    }
    taken.set_count(level);
    p.touch(PlayerState::kGameRecord);
    // Gift levels count from 1 and the table from 0, so level 3 reads index 2.
    grantAndReply(p, vip[level - 1].giftRewards, ctx.reply<pb::OnReqGetVipGiftRewardData>());
}

void firstChargeReward(RequestContext& ctx) {
    PlayerSession& p = ctx.player();
    auto& got = p.state.gameOf(GAME_SHOUCHONG_GOT);
    // The paid mark is set by deliver when an order is finished; the got mark is set below and
    // allows the reward once.
    if (p.state.gameOf(GAME_FIRST_CHARGE_PAID).count() == 0 || got.count() != 0) {
        ctx.fail(RC::kNotAllowed, "不能领取首充奖励。");
        return;
    }
    got.set_count(1);
    p.touch(PlayerState::kGameRecord);
    const auto* gift = ctx.data().giftRewards(ctx.data().configInt("ShouChongGiftId", 3));
    // If the gift id is not in the data, 200 diamonds are given in its place, so the claim is not
    // used up for nothing.
    grantAndReply(p, gift ? *gift : std::vector<pb::PBReward>{reward(REWARD_CURRENCY, CURRENCY_DIAMOND, 200)},
                  ctx.reply<pb::OnReqGetShouchongRewardsData>());
}

// One summon: a weighted row of the summon table, then a weighted item of its item set.
pb::PBGashResult drawOne(PlayerSession& p) {
    const GameData& data = p.data();
    // What the player gets if either draw finds no row, for instance because a table is empty or
    // its weights add up to 0.
    pb::PBReward item = reward(REWARD_CURRENCY, CURRENCY_GOLD, 1000);
    // Picks a row with a chance proportional to its weight and returns a pointer into the
    // container, or null. With weights 10, 30 and 60 and a roll of 35, the first row leaves 25 and
    // the second -5, so the second is chosen.
    auto pick = [&](const auto& rows, auto weightOf) -> decltype(&rows[0]) {
        int64_t total = 0;
        for (const auto& r : rows) total += std::max(0, weightOf(r));
        // Also guards the modulo below, which must not divide by zero.
        if (total <= 0) return nullptr;
        int64_t roll = static_cast<int64_t>(p.rng()() % static_cast<uint64_t>(total));
        for (const auto& r : rows) {
            // Negative weights count as 0 here exactly as in the total; if the two loops differed,
            // the roll could run past the last row.
            roll -= std::max(0, weightOf(r));
            if (roll < 0) return &r;
        }
        return nullptr;
    };
    if (const GashRow* row = pick(data.gashRows(), [](const GashRow& r) { return r.weight; })) {
        const auto& set = data.itemSet(row->itemSetGroupId);
        if (const WeightedReward* w = pick(set, [](const WeightedReward& r) { return r.weight; })) item = w->item;
    }
    bool tran = false;
    // The item is granted before the result is built, because only grant can tell whether a hero
    // was converted.
    p.grant(item, &tran);
    pb::PBGashResult result;
    result.set_maintype(item.maintype());
    result.set_subtype(item.subtype());
    result.set_count(item.count());
    result.set_isherotran(tran);
    // A converted hero is reported as fragments: main type and count are replaced, while the
    // subtype stays that of the drawn item.
    if (tran) {
        result.set_maintype(REWARD_FRAG);
        result.set_count(data.configInt("HeroTransFragNum", 10));
    }
    return result;
}

void oneGash(RequestContext& ctx) {
    PlayerSession& p = ctx.player();
    auto& lastFree = p.state.timeOf(TIME_FREE_GASH);
    // The first branch is the free summon, due once more than the refresh time has passed; at
    // exactly 86400 seconds with the default it still costs diamonds. The price is in the else
    // branch, so a free summon spends nothing.
    if (p.now() - lastFree.timestamp() > ctx.data().configInt("DailyOneGashRefreshTime", 86400)) {
        lastFree.set_timestamp(static_cast<int32_t>(p.now()));
        p.touch(PlayerState::kTimeRecord);
    } else if (!p.spendCurrency(CURRENCY_DIAMOND, ctx.data().configInt("Gashpon_Gem_X1", 100))) {
        ctx.fail(RC::kGashNoDiamond, "钻石不足。");
        return;
    }
    // Free and paid summons both count towards the daily number.
    p.useDaily(DAILY_ONE_GASH);
    auto& r = ctx.reply<pb::OnReqOneGashData>();
    *r.mutable_reward() = drawOne(p);
    r.set_onegashtodaytimes(p.state.dailyOf(DAILY_ONE_GASH).times());
    QuestProgress::add(p, QuestProgress::kSummons, 1);
}

void tenGash(RequestContext& ctx) {
    PlayerSession& p = ctx.player();
    // Paid once for all ten draws and never free. With the defaults it costs 900, against 1000 for
    // ten single summons.
    if (!p.spendCurrency(CURRENCY_DIAMOND, ctx.data().configInt("Gashpon_Gem_X10", 900))) {
        ctx.fail(RC::kGashNoDiamond, "钻石不足。");
        return;
    }
    p.useDaily(DAILY_TEN_GASH);
    auto& r = ctx.reply<pb::OnReqTenGashData>();
    // Each draw is granted before the next begins, so a later draw already sees the heroes gained
    // by the earlier ones.
    for (int i = 0; i < 10; ++i) *r.add_rewards() = drawOne(p);
    r.set_tengashtodaytimes(p.state.dailyOf(DAILY_TEN_GASH).times());
    QuestProgress::add(p, QuestProgress::kSummons, 10);
}

void completeQuest(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqCompleteQuestData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    pb::PBQuest* quest = p.state.findQuest(body->questid());
    auto row = ctx.data().quests().find(body->questid());
    // The quest must exist both in the player's records, which hold the progress, and in the data
    // table, which holds target and rewards.
    if (!quest || row == ctx.data().quests().end()) {
        ctx.fail(RC::kBadArgument, "任务不存在。");
        return;
    }
    // Tested before the progress, so that a second claim is told it was already taken and not that
    // the quest is unfinished.
    if (quest->state() == kQuestClaimed) {
        ctx.fail(RC::kNotAllowed, "任务奖励已领取。");
        return;
    }
    // Progress may reach or exceed the target: with a target of 5, 4 is refused while 5 and 6
    // pass.
    if (quest->state() != kQuestActive || quest->progress() < row->second.target) {
        ctx.fail(RC::kNotAllowed, "任务未完成。");
        return;
    }
    quest->set_state(kQuestClaimed);
    // Not covered by the own reply: the refreshed records go ahead of it, so the client's record reads claimed
    // by the time the quest list rebuilds from it.
    p.touch(PlayerState::kQuest);
    auto& r = ctx.reply<pb::OnReqCompleteQuestData>();
    r.set_questid(body->questid());
    grantAndReply(p, row->second.rewards, r);
}

void refreshShop(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqRefreshShopData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    const int type = body->shoptype();
    if (type != SHOP_TRAVEL && type != SHOP_PVP) {
        ctx.fail(RC::kBadArgument, "商店不存在。");
        return;
    }
    // Each shop has its own daily counter, price key and timestamp, all chosen by the same type
    // test.
    const int limit = type == SHOP_TRAVEL ? DAILY_SHOP_REFRESH_TRAVEL : DAILY_SHOP_REFRESH_PVP;
    // The daily limit is checked before the diamonds are spent, so a refused refresh costs
    // nothing.
    if (p.dailyLeft(limit) <= 0) {
        ctx.fail(RC::kDailyLimit, "今日手动刷新次数已用完。");
        return;
    }
    const char* costKey = type == SHOP_TRAVEL ? "ShopRefreshCost_Travel" : "ShopRefreshCost_Pvp";
    if (!p.spendCurrency(CURRENCY_DIAMOND, ctx.data().configInt(costKey, 20))) {
        ctx.fail(RC::kNoDiamond, "钻石不足。");
        return;
    }
    p.useDaily(limit);
    NewPlayerFactory::stockShop(p, type);
    // Looked up after restocking, so the reply below carries the new goods.
    pb::PBShopInfo* shop = p.state.findShop(type);
    shop->set_refreshcount(shop->refreshcount() + 1);
    p.state.timeOf(type == SHOP_TRAVEL ? TIME_SHOP_REFRESH_TRAVEL : TIME_SHOP_REFRESH_PVP)
        .set_timestamp(static_cast<int32_t>(p.now()));
    p.touch(PlayerState::kTimeRecord);
    *ctx.reply<pb::OnReqRefreshShopData>().mutable_info() = *shop;
}

void shopBuy(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqShopBuyData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    pb::PBShopInfo* shop = p.state.findShop(body->shoptype());
    // The client counts shop places from 1, so 0 is refused and the last valid index equals the
    // number of items.
    if (!shop || body->idx() < 1 || body->idx() > shop->items_size()) {
        ctx.fail(RC::kShopUnknown, "未知错误。");
        return;
    }
    pb::PBShopItem& item = *shop->mutable_items(body->idx() - 1);
    if (item.issold()) {
        ctx.fail(RC::kShopSoldOut, "商品已售罄。");
        return;
    }
    // The currency test comes first and short-circuits, so an item priced in something other than
    // currency is refused without spending.
    if (item.pricemaintype() != REWARD_CURRENCY || !p.spendCurrency(item.pricesubtype(), item.price())) {
        ctx.fail(RC::kShopNoCurrency, "货币不足。");
        return;
    }
    p.grant(reward(item.itemmaintype(), item.itemsubtype(), item.count()));
    // item refers to the entry inside the player's shop, so this marks the stored item and a
    // second purchase of it stops at the sold check.
    item.set_issold(true);
    p.touch(PlayerState::kShop);
}

void quickBuyPower(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqQuickBuyPowerData>();
    if (!body) return;
    const int type = body->powertype();
    if (type != POWER_STORY && type != POWER_PVP) {
        ctx.fail(RC::kBadArgument, "参数错误。");
        return;
    }
    const char* key = type == POWER_STORY ? "BuyPower_Story_Config" : "BuyPower_Pvp_Config";
    // Cost and amount come from one config entry per power type. Without it, 50 diamonds buy 60
    // story power or 5 arena tickets.
    const int cost = ctx.data().configMember(key, "cost", 50);
    const int power = ctx.data().configMember(key, "power", type == POWER_STORY ? 60 : 5);
    if (!ctx.player().spendCurrency(CURRENCY_DIAMOND, cost)) {
        ctx.fail(RC::kNoDiamond, "钻石不足。");
        return;
    }
    ctx.player().addPower(type, power);
}

void quickBuyCoin(RequestContext& ctx) {
    // Without a config entry, 20 diamonds buy 10000 gold.
    const int cost = ctx.data().configMember("BuyCoin_Config", "cost", 20);
    const int coin = ctx.data().configMember("BuyCoin_Config", "coin", 10000);
    if (!ctx.player().spendCurrency(CURRENCY_DIAMOND, cost)) {
        ctx.fail(RC::kNoDiamond, "钻石不足。");
        return;
    }
    ctx.player().addCurrency(CURRENCY_GOLD, coin);
}

void payOrder(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqPayOrderNumData>();
    if (!body) return;
    const PayCodeRow* code = ctx.data().payCode(body->id());
    // A row with a price of 0 or less is not for sale and is answered like an unknown product.
    if (!code || code->price <= 0) {
        ctx.fail(RC::kBadArgument, "商品不存在。");
        return;
    }
    // The table's price is already in hundredths of the currency unit.
    OrderRow order{SecureToken::hex(12), ctx.player().row.userId, code->id, code->price,
                   Constant::ORDER_STATUS_CREATED};
    // An empty order number is handled like a failed write, so the client never receives an order
    // that is not stored.
    if (order.orderNum.empty() || !ctx.world.store.createOrder(order, ctx.world.now)) {
        ctx.fail(RC::kServerBusy, "服务器繁忙，");
        return;
    }
    auto& r = ctx.reply<pb::OnReqPayOrderNumData>();
    r.set_payid(code->id);
    r.set_payfee(order.fee);
    r.set_ordernum(order.orderNum);
}

// What a paid order gives: the pay code's goods, VIP points and the first-charge mark. One VIP point is one 元 paid
// (the VIP bar asks the player to spend as many 元 as points are missing); the fee is in hundredths.
void deliver(PlayerSession& p, const PayCodeRow& code) {
    const GameData& data = p.data();
    if (code.id == EconomyHandlers::kMonthCardPayCode) {
        auto& end = p.state.timeOf(TIME_MONTH_CARD_END);
        // Counts from the later of the current end and now: a card with five days left keeps them
        // and gains kMonthCardDays on top, while an expired one starts from today. The sum is
        // formed in 64 bits before it is narrowed for the record.
        end.set_timestamp(static_cast<int32_t>(std::max<int64_t>(end.timestamp(), p.now()) +
                                               int64_t(EconomyHandlers::kMonthCardDays) * 86400));
        p.touch(PlayerState::kTimeRecord);
    } else if (const auto* gift = data.giftRewards(code.itemSubType);
               gift && (code.itemType < REWARD_EXP || code.itemType > REWARD_SWEEP_TICKET)) {
        // The subtype is read as a gift id only for item types outside the range from REWARD_EXP
        // to REWARD_SWEEP_TICKET. Within it, a subtype that happens to match a gift id must still
        // be granted as a plain item.
        p.grantAll(*gift);
    } else {
        p.grant(reward(code.itemType, code.itemSubType, code.count));
    }
    // The marks are set to 1, not counted up, so buying the same gift again leaves them unchanged.
    if (code.id == EconomyHandlers::kGiftOnePayCode) p.state.gameOf(GAME_GIFT_1_BOUGHT).set_count(1);
    if (code.id == EconomyHandlers::kGiftTwoPayCode) p.state.gameOf(GAME_GIFT_2_BOUGHT).set_count(1);
    p.state.gameOf(GAME_FIRST_CHARGE_PAID).set_count(1);
    p.touch(PlayerState::kGameRecord);
    // Whole units only: a price of 600 adds 6 points, and 650 also adds 6.
    p.setVipPoints(p.state.base.vippoint() + code.price / 100);
}

void buyReward(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqGetBuyRewardData>();
    if (!body) return;
    PlayerSession& p = ctx.player();
    auto order = ctx.world.store.order(body->orderid());
    // Another player's order gets the same answer as an unknown one, so the reply does not reveal
    // that it exists.
    if (!order || order->userId != p.row.userId) {
        ctx.fail(RC::kBadArgument, "订单不存在。");
        return;
    }
    int status = order->status;
    // The development publisher pays every order at once, unless a test asked for another outcome.
    if (status == Constant::ORDER_STATUS_CREATED) {
        // Reached only while the order is in its created state. Once a final status is stored,
        // repeating the request just reports that status and delivers nothing more.
        status = ctx.world.payOutcome;
        const PayCodeRow* code = ctx.data().payCode(order->payCode);
        if (status == Constant::ORDER_STATUS_FINISH && code) deliver(p, *code);
        // Only final outcomes are written. With any other outcome the order stays created, and the
        // next request tries to settle it again.
        if (status == Constant::ORDER_STATUS_FINISH || status == Constant::ORDER_STATUS_FAILED ||
            status == Constant::ORDER_STATUS_CANCEL) {
            ctx.world.store.setOrderStatus(order->orderNum, status);
        }
    }
    auto& r = ctx.reply<pb::OnReqGetBuyRewardData>();
    r.set_shopid(order->payCode);
    r.set_orderid(order->orderNum);
    // Sends the local status, since order still holds the row as it was read before settling.
    r.set_orderstatus(status);
}

void rewardCode(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqUseRewardCodeData>();
    if (!body) return;
    const auto& codes = ctx.world.options.giftCodes;
    auto it = codes.find(body->code());
    if (it == codes.end()) {
        ctx.fail(RC::kBadGiftCode, "兑换码无效。");
        return;
    }
    // Called only for a code known to exist, so a mistyped code does not reach the store. A false
    // result is reported as already used, and the rewards follow only after success.
    if (!ctx.world.store.useGiftCode(ctx.player().row.userId, body->code())) {
        ctx.fail(RC::kGiftCodeUsed, "兑换码已使用。");
        return;
    }
    // The configured value is reward text, parsed anew on each use.
    grantAndReply(ctx.player(), GameData::parseRewards(it->second), ctx.reply<pb::OnReqUseRewardCodeData>());
}

} // namespace

// The two shop requests are the only ones here that name a record part; the others register with
// an empty set.
void EconomyHandlers::registerAll(HandlerTable& t) {
    t.add(6, Access::Session, {}, monthCardReward);
    t.add(70, Access::Session, {}, vipDailyReward);
    t.add(71, Access::Session, {}, vipGiftReward);
    t.add(66, Access::Session, {}, firstChargeReward);
    t.add(44, Access::Session, {}, oneGash);
    t.add(45, Access::Session, {}, tenGash);
    t.add(46, Access::Session, {}, completeQuest);
    t.add(47, Access::Session, {PlayerState::kShop}, refreshShop);
    t.add(48, Access::Session, {PlayerState::kShop}, shopBuy);
    t.add(49, Access::Session, {}, quickBuyPower);
    t.add(50, Access::Session, {}, quickBuyCoin);
    t.add(61, Access::Session, {}, payOrder);
    t.add(62, Access::Session, {}, buyReward);
    t.add(63, Access::Session, {}, rewardCode);
}

} // namespace devserver
