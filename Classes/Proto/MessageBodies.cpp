/*
 * Maps the numeric ids of requests and responses to the protobuf message each one carries, and
 * packs or unpacks those bodies as Any. Two constant tables pair ids with functions returning a
 * default instance; on first use each is spread into an array indexed by id. Creating, unpacking
 * and packing all start from that lookup, so adding a row to a table is enough to make a body
 * known to them. Requests and responses have separate tables because the same id may carry a body
 * in one direction only.
 */
#include "Classes/Proto/MessageBodies.h"

#include "Classes/Proto/MessageIds.h"
#include "engine/base/Log.h"
#include "message.pb.h"

#include <google/protobuf/any.pb.h>

#include <array>

using google::protobuf::Any;
using google::protobuf::Message;
using namespace VevovOveDede::HttpMessage;

namespace {

using Prototype = const Message* (*)();

// Yields the shared default instance that protobuf keeps for T. It is read-only and owned by the
// library: callers take its type from it or make a new message with New, and must not delete it.
template <class T>
const Message* prototype() {
    return &T::default_instance();
}

// Holds a function rather than a message pointer, so that the tables can be constexpr and a
// default instance is touched only when its id is looked up.
struct BodyRow {
    int id;
    Prototype body;
};

// A missing id means that the request has no body. Id 50, the coin exchange, has no row and is
// sent with a null body, whereas 49 carries the power type.
constexpr BodyRow kRequestBodies[] = {
    {1, &prototype<ReqFastRegisterLoginData>},
    {2, &prototype<ReqNormalRegisterData>},
    {3, &prototype<ReqNormalLoginData>},
    {4, &prototype<ReqBindAccountData>},
    {7, &prototype<ReqChangeNameData>},
    {23, &prototype<ReqChangeTeamData>},
    {24, &prototype<ReqStartStoryData>},
    {25, &prototype<ReqSubmitStoryResultData>},
    {26, &prototype<ReqSweepStoryData>},
    {27, &prototype<ReqCheckChapterBoxData>},
    {28, &prototype<ReqGetChapterBoxData>},
    {29, &prototype<ReqSignStageData>},
    {32, &prototype<ReqCheckPvpTargetData>},
    {33, &prototype<ReqStartPvpData>},
    {34, &prototype<ReqSubmitPvpResultData>},
    {35, &prototype<ReqHeroLevelUpData>},
    {36, &prototype<ReqHeroStarUpData>},
    {37, &prototype<ReqHeroSkillLevelUpData>},
    {38, &prototype<ReqChangeEquipData>},
    {39, &prototype<ReqAutoEquipData>},
    {40, &prototype<ReqUnlockHeroData>},
    {41, &prototype<ReqClearHeroNewData>},
    {42, &prototype<ReqLockEquipData>},
    {43, &prototype<ReqEnhanceEquiopData>},
    {46, &prototype<ReqCompleteQuestData>},
    {47, &prototype<ReqRefreshShopData>},
    {48, &prototype<ReqShopBuyData>},
    {49, &prototype<ReqQuickBuyPowerData>},
    {51, &prototype<ReqGetDailyQuestRewardData>},
    {52, &prototype<ReqRankListData>},
    {53, &prototype<ReqGetOtherPlayerInfoData>},
    {54, &prototype<ReqSubmitTeamCEData>},
    {57, &prototype<ReqAllServerListData>},
    {58, &prototype<ReqBigServerListData>},
    {59, &prototype<ReqStartDungeonData>},
    {60, &prototype<ReqSubmitDungeonResultData>},
    {61, &prototype<ReqPayOrderNumData>},
    {62, &prototype<ReqGetBuyRewardData>},
    {63, &prototype<ReqUseRewardCodeData>},
    {64, &prototype<ReqUpdateGuideStepData>},
    {65, &prototype<ReqGetServerIPData>},
    {67, &prototype<ReqStartTowerData>},
    {68, &prototype<ReqSubmitTowerResultData>},
    {69, &prototype<ReqResetTowerData>},
    {71, &prototype<ReqGetVipGiftRewardData>},
    {72, &prototype<ReqChannelRegistLoginData>},
    {73, &prototype<ReqBillboardData>},
};

// Gaps are meaningful here too: 49 and 50 have no row, so their replies are judged by the result
// code alone. The highest id, 103, takes the last slot of the lookup array.
constexpr BodyRow kResponseBodies[] = {
    {1, &prototype<OnReqFastRegisterLoginData>},
    {2, &prototype<OnReqNormalRegisterData>},
    {3, &prototype<OnReqNormalLoginData>},
    {4, &prototype<OnReqBindAccountData>},
    {5, &prototype<OnReqEnterServerData>},
    {6, &prototype<OnReqGetMonthCardRewardData>},
    {8, &prototype<OnReqGetUserCurrencyData>},
    {9, &prototype<OnReqGetUserPowerData>},
    {10, &prototype<OnReqGetUserDailyLimitData>},
    {11, &prototype<OnReqGetUserHeroData>},
    {12, &prototype<OnReqGetUserHeroFragData>},
    {13, &prototype<OnReqGetUserEquipData>},
    {14, &prototype<OnReqGetUserItemData>},
    {15, &prototype<OnReqGetUserTeamData>},
    {16, &prototype<OnReqGetUserChapterBoxData>},
    {17, &prototype<OnReqGetUserStageRecordData>},
    {18, &prototype<OnReqGetUserQuestData>},
    {19, &prototype<OnReqGetUserShopInfoData>},
    {20, &prototype<OnReqGetUserTimeRecordData>},
    {21, &prototype<OnReqGetUserGameRecordData>},
    {22, &prototype<OnReqGetUserEventRecordData>},
    {24, &prototype<OnReqStartStoryData>},
    {25, &prototype<OnReqSubmitStoryResultData>},
    {26, &prototype<OnReqSweepStoryData>},
    {27, &prototype<OnReqCheckChapterBoxData>},
    {28, &prototype<OnReqGetChapterBoxData>},
    {30, &prototype<OnReqGetPvpListData>},
    {31, &prototype<OnReqPvpRecordData>},
    {33, &prototype<OnReqStartPvpData>},
    {34, &prototype<OnReqSubmitPvpResultData>},
    {35, &prototype<OnReqHeroLevelUpData>},
    {36, &prototype<OnReqHeroStarUpData>},
    {37, &prototype<OnReqHeroSkillLevelUpData>},
    {38, &prototype<OnReqChangeEquipData>},
    {39, &prototype<OnReqAutoEquipData>},
    {40, &prototype<OnReqUnlockHeroData>},
    {42, &prototype<OnReqLockEquipData>},
    {43, &prototype<OnReqEnhanceEquiopData>},
    {44, &prototype<OnReqOneGashData>},
    {45, &prototype<OnReqTenGashData>},
    {46, &prototype<OnReqCompleteQuestData>},
    {47, &prototype<OnReqRefreshShopData>},
    {51, &prototype<OnReqGetDailyQuestRewardData>},
    {52, &prototype<OnReqRankListData>},
    {53, &prototype<OnReqGetOtherPlayerInfoData>},
    {55, &prototype<OnReqUserStaticData>},
    {56, &prototype<OnReqUserLoginServerData>},
    {57, &prototype<OnReqAllServerListData>},
    {58, &prototype<OnReqBigServerListData>},
    {60, &prototype<OnReqSubmitDungeonResultData>},
    {61, &prototype<OnReqPayOrderNumData>},
    {62, &prototype<OnReqGetBuyRewardData>},
    {63, &prototype<OnReqUseRewardCodeData>},
    {65, &prototype<OnReqGetServerIPData>},
    {66, &prototype<OnReqGetShouchongRewardsData>},
    {67, &prototype<OnReqStartTowerData>},
    {68, &prototype<OnReqSubmitTowerResultData>},
    {69, &prototype<OnReqResetTowerData>},
    {70, &prototype<OnReqGetVipDailyRewardData>},
    {71, &prototype<OnReqGetVipGiftRewardData>},
    {72, &prototype<OnReqChannelRegistLoginData>},
    {73, &prototype<OnReqBillboardData>},
    {101, &prototype<OnReqPlayerLevelUpData>},
    {103, &prototype<OnReqUserBaseInfoData>},
};

// Ids run from 0 to 103, so a flat array indexed by id answers each lookup.
constexpr int kIdSlots = 104;

// Slots without a row stay null, which lookup reads as "no body". Each id must lie within 0 to
// 103, because operator[] does not check it: a row with id 104 needs kIdSlots raised to 105 first.
// If an id appeared twice, the later row would win.
template <size_t N>
std::array<Prototype, kIdSlots> indexById(const BodyRow (&rows)[N]) {
    std::array<Prototype, kIdSlots> byId{};
    for (const BodyRow& row : rows) {
        byId[static_cast<size_t>(row.id)] = row.body;
    }
    return byId;
}

const Message* lookup(const std::array<Prototype, kIdSlots>& byId, int id) {
    // The range is tested before the slot is read, so any int may be passed in, including one that
    // came from the server. Id 103 is still looked up; 104 and -1 give null.
    if (id < 0 || id >= kIdSlots || byId[static_cast<size_t>(id)] == nullptr) {
        return nullptr;
    }
    return byId[static_cast<size_t>(id)]();
}

// New makes an empty message of the same concrete type as the prototype, and the caller owns it. A
// null prototype passes through as null.
std::unique_ptr<Message> fresh(const Message* proto) {
    return proto ? std::unique_ptr<Message>(proto->New()) : nullptr;
}

// The shared path of both pack functions; side only words the log. Since out is cleared first, a
// refused body leaves it empty rather than holding what an earlier call put there.
bool pack(const Message* expected, int id, const char* side, const Message& body, Any* out) {
    out->Clear();
    if (expected == nullptr) {
        engine::logError("no %s body belongs to id %d", side, id);
        return false;
    }
    // Generated classes have one descriptor per type, so comparing the pointers compares the
    // types. Packing a ReqShopBuyData under request id 49 fails here, because that id expects
    // ReqQuickBuyPowerData.
    if (body.GetDescriptor() != expected->GetDescriptor()) {
        engine::logError("%s %d carries %s, not %s", side, id, body.GetTypeName().c_str(),
                         expected->GetTypeName().c_str());
        return false;
    }
    // PackFrom stores the type's name along with the bytes, which is what UnpackTo checks on the
    // other side. Its result tells whether the body could be serialised.
    return out->PackFrom(body);
}

} // namespace

const Message* MessageBodies::requestPrototype(int requestId) {
    // The array is built on the first call and kept for the rest of the process. Initialisation of
    // a function static is thread-safe, and afterwards the array is only read.
    static const auto byId = indexById(kRequestBodies);
    return lookup(byId, requestId);
}

const Message* MessageBodies::responsePrototype(int responseId) {
    static const auto byId = indexById(kResponseBodies);
    return lookup(byId, responseId);
}

std::unique_ptr<Message> MessageBodies::createRequestBody(int requestId) { return fresh(requestPrototype(requestId)); }

std::unique_ptr<Message> MessageBodies::createResponseBody(int responseId) {
    return fresh(responsePrototype(responseId));
}

std::unique_ptr<Message> MessageBodies::unpackResponseBody(int responseId, const Any& data) {
    // An unknown id is an error, while a known id without a row below is normal. Both return null,
    // so a caller can't tell them apart by the result.
    if (!isValidResponseId(responseId)) {
        engine::logError("response id %d is not a ResponseId; its body is dropped", responseId);
        return nullptr;
    }
    std::unique_ptr<Message> body = createResponseBody(responseId);
    if (body == nullptr) {
        if (data.ByteSizeLong() > 0) {
            engine::logWarning("response %d has no body, yet carries %s; ignored", responseId, data.type_url().c_str());
        }
        return nullptr;
    }
    // An empty Any names no type and UnpackTo would refuse it, so the size is tested first and an
    // empty reply counts as a body with default values.
    if (data.ByteSizeLong() > 0 && !data.UnpackTo(body.get())) {
        engine::logWarning("response %d: body %s does not unpack as %s; defaults kept", responseId,
                           data.type_url().c_str(), body->GetTypeName().c_str());
        // A parse that fails midway can leave some fields filled. Clearing them makes sure that
        // the caller gets either the whole body or plain defaults, not a mixture.
        body->Clear();
    }
    return body;
}

// Stricter than the response side: a body that does not unpack gives null instead of defaults, so
// a damaged request is not mistaken for one with empty fields.
std::unique_ptr<Message> MessageBodies::unpackRequestBody(int requestId, const Any& data) {
    std::unique_ptr<Message> body = createRequestBody(requestId);
    if (body == nullptr) {
        engine::logError("request id %d has no body", requestId);
        return nullptr;
    }
    // An empty Any is accepted as a request whose fields all have their defaults, for the same
    // reason as in unpackResponseBody.
    if (data.ByteSizeLong() == 0) {
        return body;
    }
    if (!data.UnpackTo(body.get())) {
        engine::logError("request %d: body %s does not unpack as %s", requestId, data.type_url().c_str(),
                         body->GetTypeName().c_str());
        return nullptr;
    }
    return body;
}

bool MessageBodies::packRequestBody(int requestId, const Message& body, Any* out) {
    // A request id without a row gives a null prototype, which pack reports before it looks at the
    // body.
    return pack(requestPrototype(requestId), requestId, "request", body, out);
}

// The type is checked against the response table, so a request's body is refused here even when
// both directions share the id.
bool MessageBodies::packResponseBody(int responseId, const Message& body, Any* out) {
    return pack(responsePrototype(responseId), responseId, "response", body, out);
}
