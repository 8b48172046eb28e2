// Bodies found, packed and unpacked by request and response id.

#include "Classes/Proto/MessageBodies.h"
#include "Classes/Proto/MessageIds.h"
#include "engine/base/Log.h"
#include "message.pb.h"

#include <google/protobuf/any.pb.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using google::protobuf::Any;
using google::protobuf::Message;
using namespace VevovOveDede::HttpMessage;

// The pairing rule: Req<op>Data answered by OnReq<op>Data, with the few names
// the schema spells otherwise.
std::string ruleName(const std::string& requestIdName, bool response) {
    // The value replaces the operation part in both directions: ReqEnhanceEquip pairs
    // ReqEnhanceEquiopData with OnReqEnhanceEquiopData.
    static const std::map<std::string, std::string> exceptions = {{"ReqEnhanceEquip", "EnhanceEquiop"},
                                                                  {"ReqUserStaticInfo", "UserStatic"},
                                                                  {"ReqUserLoginServerInfo", "UserLoginServer"},
                                                                  {"ReqAllServerListInfo", "AllServerList"},
                                                                  {"ReqBigServerListInfo", "BigServerList"}};
    const auto it = exceptions.find(requestIdName);
    // substr(3) drops the leading "Req", so ReqHeroLevelUp gives HeroLevelUp and then
    // OnReqHeroLevelUpData for the response.
    const std::string op = it != exceptions.end() ? it->second : requestIdName.substr(3);
    return std::string(response ? "OnReq" : "Req") + op + "Data";
}

// Turns a null prototype into "none", so that a missing body and a wrong body are compared, and
// reported, as plain names.
std::string nameOf(const Message* m) { return m ? m->GetDescriptor()->name() : "none"; }

TEST(MessageBodies, EveryIdFollowsThePairingRule) {
    // An operation may lack a body in one direction only. Id 11, ReqGetUserHero, sends none but is
    // answered by OnReqGetUserHeroData, while 50 has none either way.
    const std::set<int> requestsWithoutBody = {0,  5,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                               19, 20, 21, 22, 30, 31, 44, 45, 50, 55, 56, 66, 70};
    const std::set<int> responsesWithoutBody = {0, 7, 23, 29, 32, 41, 48, 49, 50, 54, 59, 64};
    // A response shares its number with its request, so the request's name is enough to derive
    // both expected body names. A new id in this range has to follow the rule, join the exceptions
    // or be listed as bodyless.
    for (int id = 0; id <= 73; ++id) {
        const std::string name = RequestId_Name(static_cast<RequestId>(id));
        EXPECT_EQ(nameOf(MessageBodies::requestPrototype(id)),
                  requestsWithoutBody.count(id) ? "none" : ruleName(name, false))
            << "request " << id;
        EXPECT_EQ(nameOf(MessageBodies::responsePrototype(id)),
                  responsesWithoutBody.count(id) ? "none" : ruleName(name, true))
            << "response " << id;
    }
}

// Ids from 101 to 103 exist only as responses, so no request prototype may be found for them. 74
// and 100 are the ends of the gap between the two ranges, 104 is the first id past the pushes, and
// 1 << 20 would overrun a table indexed without a bounds check.
TEST(MessageBodies, PushesAndIdsOutsideTheEnums) {
    struct Case {
        int id;
        const char* response;
    } const cases[] = {
        {101, "OnReqPlayerLevelUpData"},
        {102, "none"},
        {103, "OnReqUserBaseInfoData"},
        {-1, "none"},
        {74, "none"},
        {100, "none"},
        {104, "none"},
        {1 << 20, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameOf(MessageBodies::responsePrototype(c.id)), c.response) << c.id;
        EXPECT_EQ(MessageBodies::requestPrototype(c.id), nullptr) << c.id;
    }
    EXPECT_TRUE(isValidResponseId(103));
    EXPECT_FALSE(isValidResponseId(100));
    EXPECT_FALSE(isValidRequestId(74));
}

// PackFrom stores the type URL beside the bytes, which is what lets the unpacking side notice a
// body that belongs to another id.
Any packedHeroes(int heroId) {
    OnReqGetUserHeroData heroes;
    heroes.add_heroes()->set_heroid(heroId);
    Any any;
    any.PackFrom(heroes);
    return any;
}

TEST(MessageBodies, UnpacksTheBodyOfItsResponseId) {
    std::unique_ptr<Message> body = MessageBodies::unpackResponseBody(OnReqGetUserHero, packedHeroes(1004));
    auto* heroes = dynamic_cast<OnReqGetUserHeroData*>(body.get());
    ASSERT_NE(heroes, nullptr);
    ASSERT_EQ(heroes->heroes_size(), 1);
    EXPECT_EQ(heroes->heroes(0).heroid(), 1004);
}

// A known response id with unusable data still yields an object of the expected type, so a handler
// can read defaults instead of dealing with null.
TEST(MessageBodies, BodyOfAnotherTypeOrEmptyKeepsDefaults) {
    OnReqGetUserCurrencyData currencies;
    currencies.add_currencies()->set_count(5);
    Any wrongType;
    wrongType.PackFrom(currencies);

    // The right type name, bytes that are no OnReqGetUserHeroData.
    Any broken;
    broken.set_type_url("type.googleapis.com/VevovOveDede.HttpMessage.OnReqGetUserHeroData");
    // The bytes announce field 1 with a length of five, but a single byte follows, so the parse
    // breaks off inside the field.
    broken.set_value(std::string("\x0a\x05\x08", 3));

    for (const Any& data : {wrongType, broken, Any()}) {
        std::unique_ptr<Message> body = MessageBodies::unpackResponseBody(OnReqGetUserHero, data);
        ASSERT_NE(dynamic_cast<OnReqGetUserHeroData*>(body.get()), nullptr);
        // Size zero shows that nothing from a failed parse was left behind in the body.
        EXPECT_EQ(body->ByteSizeLong(), 0u) << body->DebugString();
    }
}

// Null here means that the id itself has no body, whether data came along or not. That differs
// from bad data for an id that has one.
TEST(MessageBodies, NoBodyForBodylessAndUnknownIds) {
    // The capture has to exist before the calls, since their log lines are checked afterwards.
    engine::LogCapture log;
    EXPECT_EQ(MessageBodies::unpackResponseBody(OnReqHasNewPvp, Any()), nullptr);
    EXPECT_EQ(MessageBodies::unpackResponseBody(OnReqChangeTeam, packedHeroes(1)), nullptr);
    EXPECT_EQ(MessageBodies::unpackResponseBody(88, packedHeroes(1)), nullptr);
    EXPECT_TRUE(log.contains("response id 88 is not a ResponseId"));
    EXPECT_TRUE(log.contains("response 23 has no body"));
}

TEST(MessageBodies, PackingChecksTheBodyBelongsToTheId) {
    ReqHeroLevelUpData levelUp;
    levelUp.set_heroid(7);
    levelUp.set_count(1);
    Any any;
    ASSERT_TRUE(MessageBodies::packRequestBody(ReqHeroLevelUp, levelUp, &any));
    EXPECT_EQ(any.type_url(), "type.googleapis.com/VevovOveDede.HttpMessage.ReqHeroLevelUpData");
    EXPECT_EQ(any.value(), levelUp.SerializeAsString());

    std::unique_ptr<Message> back = MessageBodies::unpackRequestBody(ReqHeroLevelUp, any);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->SerializeAsString(), levelUp.SerializeAsString());

    engine::LogCapture log;
    // The body belongs to another request. The Any still holds the level-up packed above, so the
    // size check below proves that a refusal also empties it and no stale body can be sent.
    EXPECT_FALSE(MessageBodies::packRequestBody(ReqHeroStarUp, levelUp, &any));
    EXPECT_EQ(any.ByteSizeLong(), 0u);
    // ReqGetUserHero takes no body at all, so even a well-formed message is refused.
    EXPECT_FALSE(MessageBodies::packRequestBody(ReqGetUserHero, levelUp, &any));
    // A request's message does not pass as the response of the same operation.
    EXPECT_FALSE(MessageBodies::packResponseBody(OnReqHeroLevelUp, levelUp, &any));
    // A request's receiver refuses a body of another type outright.
    Any starUp;
    // An empty message still carries its type URL, so the refusal rests on the type and not on
    // missing content.
    starUp.PackFrom(ReqHeroStarUpData());
    EXPECT_EQ(MessageBodies::unpackRequestBody(ReqHeroLevelUp, starUp), nullptr);
}

TEST(Envelope, OperationWithoutBodyHasNoDataField) {
    RequestMsg envelope;
    envelope.set_requstid(ReqGetUserHero);
    envelope.set_guid("g-1");
    envelope.set_serverid(3);
    envelope.set_cookie("c");
    const std::string wire = envelope.SerializeAsString();
    // Fields 1 to 4 in order: 08 0b is id 11, 12 03 precedes the three bytes of g-1, 18 03 is
    // server 3 and 22 01 precedes c. That makes 2 + 5 + 2 + 3 = 12 bytes, with no fifth field. The
    // literal is split before c because \x01c would be read as one hex escape.
    EXPECT_EQ(wire,
              std::string("\x08\x0b\x12\x03g-1\x18\x03\x22\x01"
                          "c",
                          12));
}

TEST(Envelope, ReplyKeepsResponseOrderAndThePushHasNoBody) {
    ResponseMsgList reply;
    ResponseMsg* heroes = reply.add_msgs();
    heroes->set_responseid(OnReqGetUserHero);
    *heroes->mutable_data() = packedHeroes(1001);
    reply.add_msgs()->set_responseid(OnReqHasNewPvp);

    ResponseMsgList parsed;
    ASSERT_TRUE(parsed.ParseFromString(reply.SerializeAsString()));
    ASSERT_EQ(parsed.msgs_size(), 2);
    EXPECT_EQ(parsed.msgs(0).responseid(), OnReqGetUserHero);
    EXPECT_EQ(parsed.msgs(1).responseid(), OnReqHasNewPvp);
    EXPECT_NE(MessageBodies::unpackResponseBody(parsed.msgs(0).responseid(), parsed.msgs(0).data()), nullptr);
    // data() on an unset field returns the default instance, so it can be read and passed on
    // without a presence check.
    EXPECT_EQ(parsed.msgs(1).data().ByteSizeLong(), 0u);
    EXPECT_EQ(MessageBodies::unpackResponseBody(parsed.msgs(1).responseid(), parsed.msgs(1).data()), nullptr);
}

} // namespace
