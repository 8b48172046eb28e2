/*
 * Answers requests for one part of the player state, registering a handler for each part except
 * the base info and using the part's number as the message id. Two parts are brought up to date
 * before they are sent: the shops are restocked if a refresh time has gone by, and the powers are
 * read once per type. The arena records are instead changed after the answer is built.
 */
#include "devserver/core/handlers/FetchHandlers.h"

#include <rapidjson/document.h>

#include "Classes/Proto/GameEnums.h"
#include "devserver/core/NewPlayerFactory.h"

namespace devserver {

namespace {

// Collects the times of the entries whose type matches the shop. Malformed entries are skipped,
// and text that is no JSON array gives an empty list, which refreshPointPassed treats as never
// due.
std::vector<int> shopTimePoints(const GameData& data, int shopType) {
    std::vector<int> points;
    rapidjson::Document doc;
    const std::string text = data.configString("ShopRefreshTime");
    doc.Parse(text.c_str());
    if (doc.HasParseError() || !doc.IsArray()) return points;
    for (const auto& e : doc.GetArray()) {
        if (!e.IsObject() || !e.HasMember("type") || !e["type"].IsInt() || e["type"].GetInt() != shopType) continue;
        if (!e.HasMember("time") || !e["time"].IsArray()) continue;
        for (const auto& t : e["time"].GetArray()) {
            if (t.IsInt()) points.push_back(t.GetInt());
        }
    }
    return points;
}

// A zero timestamp means no fetch has started the clock, so the first one only records the time
// and leaves the stock alone. Later restocks move the timestamp to now, so one refresh point
// cannot restock twice.
void restockWhenDue(RequestContext& ctx) {
    PlayerSession& p = ctx.player();
    for (int shop : {SHOP_TRAVEL, SHOP_PVP}) {
        auto& last = p.state.timeOf(shop == SHOP_TRAVEL ? TIME_SHOP_REFRESH_TRAVEL : TIME_SHOP_REFRESH_PVP);
        if (last.timestamp() == 0) {
            last.set_timestamp(static_cast<int32_t>(p.now()));
            p.touch(PlayerState::kTimeRecord);
        } else if (FetchHandlers::refreshPointPassed(last.timestamp(), p.now(), shopTimePoints(ctx.data(), shop))) {
            NewPlayerFactory::stockShop(p, shop);
            last.set_timestamp(static_cast<int32_t>(p.now()));
            p.touch(PlayerState::kTimeRecord);
        }
    }
}

} // namespace

// Tries each point on every day from that of last to that of now. With last 100000, now 180000 and
// a point at 43200, day 1 gives 129600, which lies between them, so the answer is true.
bool FetchHandlers::refreshPointPassed(int64_t last, int64_t now, const std::vector<int>& points) {
    if (points.empty() || now <= last) return false;
    // A gap of more than a day contains every time of day, so no search is needed.
    if (now - last > 86400) return true;
    for (int64_t day = last / 86400; day <= now / 86400; ++day) {
        for (int point : points) {
            const int64_t at = day * 86400 + point;
            if (at > last && at <= now) return true;
        }
    }
    return false;
}

void FetchHandlers::registerAll(HandlerTable& t) {
    for (int part : PlayerState::kParts) {
        if (part == PlayerState::kBaseInfo) continue;
        t.add(part, Access::Session, {part}, [part](RequestContext& ctx) {
            if (part == PlayerState::kShop) restockWhenDue(ctx);
            if (part == PlayerState::kPower) {
                for (int type : {POWER_STORY, POWER_PVP, POWER_TOWER}) ctx.player().power(type);
            }
            // The answer is built before the new marks are cleared; in the other order the client
            // would get every fight as already seen.
            ctx.replyCopy(*ctx.state().part(part));
            // Fights against the player are new until the player has been sent them once.
            if (part == PlayerState::kPvpRecord) {
                for (auto& record : *ctx.state().pvpRecord.mutable_records()) record.set_isnew(false);
                ctx.player().touch(PlayerState::kPvpRecord);
            }
        });
    }
}

} // namespace devserver
