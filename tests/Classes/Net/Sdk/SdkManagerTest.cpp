// The publisher flows against the real transport with a recording HTTP
// backend and UI, a recording host and the director's fixed clock.

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Host/QMHostCallbacks.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Net/Cipher/CipherSettings.h"
#include "Classes/Net/Cipher/Des.h"
#include "Classes/Net/Sdk/SdkManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Transport/TransportTestKit.h"
#include "Classes/Foundation/Host/RecordingHost.h"
#include "Classes/Net/Sdk/SdkEventLog.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/TouchInjector.h"
#include "engine/net/HttpResponse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;
using transporttest::replyOf;
using transporttest::response;

constexpr int kPayCode = 100001; // in the sample pay-code table
constexpr unsigned kPollFrames = 150; // 2.5 s at 60 frames a second

// Fixture for the publisher flows: a test raises a host callback or calls sdk, answers the
// recorded post by its index in backend.posts, then reads host.pays, events->seen and ui for the
// outcome. Post indices keep growing until a test clears backend.posts, so every helper taking a
// post index counts from the last clear.
class SdkManagerTest : public transporttest::TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        ASSERT_TRUE(
            QMDataManager::getInstance()->m_PayCodeInfo->ReadInfoFromJsonFile(QM_ASSETS_DIR "/data/SD_PayCode.json"));
        // JniFunc gets the address of a fixture member, which is why TearDown sets the host back
        // to null before the fixture is destroyed.
        JniFunc::setHost(&host);
        ASSERT_TRUE(http()->setServerAddr("127.0.0.1", 9200));
        sdk = SdkManager::getInstance();
        // Registered last, so events->seen holds only what the test itself raises.
        events.emplace();
    }
    void TearDown() override {
        // Takes the log off the observer centre first, so nothing raised by the rest of the
        // tear-down reaches it.
        events.reset();
        // A new instance for each test also drops the polls and settled orders of the last one, so
        // order names such as "QM1" can be reused between tests.
        SdkManager::resetInstance();
        JniFunc::setHost(nullptr);
        TransportTest::TearDown();
    }

    engine::Director* director() { return engine::Director::getInstance(); }

    // The plain message of side-road post i.
    template <class T>
    std::optional<T> sideRoadBody(size_t i) {
        std::string plain;
        T out;
        // The bounds check must stay first, since the later operands read posts[i]; plain is
        // filled by the decryption before it is parsed. A missing post, a body that does not
        // decrypt with the server key and a message that does not parse all give nullopt.
        if (i >= backend.posts.size() ||
            !Des(CipherSettings::serverKey()).tryDecrypt(backend.posts[i].body, Des::PADDING_PKCS7, plain) ||
            !out.ParseFromString(plain)) {
            return std::nullopt;
        }
        return out;
    }
    // The message inside the envelope of game request i. UnpackTo also checks the packed type, so
    // nullopt can mean that another kind of message was sent, not only that the post is missing.
    template <class T>
    std::optional<T> requestBody(size_t i) {
        auto e = backend.envelope(i);
        T out;
        if (!e || !e->data().UnpackTo(&out)) return std::nullopt;
        return out;
    }

    // Answers an order request with code 0. The fee is a whole number of hundredths: 650 is handed
    // to the host as "6.50".
    void replyOrder(size_t post, int payId, int payFee, const std::string& orderNum) {
        pb::OnReqPayOrderNumData order;
        order.set_payid(payId);
        order.set_payfee(payFee);
        order.set_ordernum(orderNum);
        backend.reply(post, replyOf({response(pb::OnReqPayOrderNum, 0, &order)}));
    }
    // Answers a poll with code 0 and the given order status. shopId is the number that comes back
    // in the "result" event, so a test with two orders can tell them apart by passing different
    // ids.
    void replyStatus(size_t post, const std::string& orderId, int status, int shopId = kPayCode) {
        pb::OnReqGetBuyRewardData reward;
        reward.set_shopid(shopId);
        reward.set_orderid(orderId);
        reward.set_orderstatus(status);
        backend.reply(post, replyOf({response(pb::OnReqGetBuyReward, 0, &reward)}));
    }
    // The signing reply is the bare serialized message, without the response envelope that replyOf
    // builds for game requests.
    void replySigned(size_t post, const pb::OnReqSdkSignPayParam& signedParams) {
        backend.replyRaw(post, signedParams.SerializeAsString());
    }
    // Steps frames until a new post appears; the frames it took, or 0 when none came.
    unsigned framesUntilPost(unsigned maxFrames) {
        // Only posts made while stepping count. One sent before the call is already in this
        // number, so a request that goes out at once must be checked through backend.posts
        // instead.
        const size_t before = backend.posts.size();
        const auto start = director()->getTotalFrames();
        if (!director()->stepUntil([&] { return backend.posts.size() > before; }, maxFrames)) return 0;
        return static_cast<unsigned>(director()->getTotalFrames() - start);
    }
    // Toasts shown after the frames a deferred toast needs.
    std::vector<std::string> toastsAfterAFrame() {
        // Returns all toasts since ui.toasts was last cleared, not just the new ones. Stepping
        // also brings out a pending toast, which would otherwise turn up in the next case of a
        // table.
        director()->stepFrames(2);
        return ui.toasts;
    }

    hosttest::RecordingHost host;
    SdkManager* sdk = nullptr;
    // Optional so that observing starts and stops inside SetUp and TearDown, not with the
    // construction of the fixture.
    std::optional<sdktest::SdkEventLog> events;
};

// Each case runs one order through pay, the order reply and the hand-over to the host. A refused
// order raises payFailed and a toast; an unknown channel ends silently, with neither payment nor
// event.
TEST_F(SdkManagerTest, OrderTextsByChannelKeepTheExactPriceAndRefuseUnsafeOrderNumbers) {
    struct Case {
        const char* name;
        const char* channel;
        int payFee;
        const char* orderNum;
        std::optional<std::string> handed; // none: the host is not asked to pay
        std::vector<std::string> events;
    };
    // The price is the fee with two decimals: 5 gives "0.05" and 2147483647 gives "21474836.47",
    // which a 32-bit float could not hold exactly. The pairs are joined by = and not by a colon,
    // so this text is not JSON. The order number Q","price"="0 style of input would close its
    // string early and add a second price, so a quote in it must be refused.
    const Case cases[] = {
        {"own, 650", "10000000", 650, "QM123", R"({"id"="100001","orderId"="QM123","price"="6.50"})", {}},
        {"alt, 600", "41040663", 600, "a_b-C9", R"({"id"="100001","orderId"="a_b-C9","price"="6.00"})", {}},
        {"own, 5", "10000000", 5, "Q", R"({"id"="100001","orderId"="Q","price"="0.05"})", {}},
        {"own, largest fee", "10000000", 2147483647, "Q", R"({"id"="100001","orderId"="Q","price"="21474836.47"})", {}},
        {"own, quote in order", "10000000", 600, R"(Q","price"="0)", std::nullopt, {"payFailed"}},
        {"own, empty order", "10000000", 600, "", std::nullopt, {"payFailed"}},
        {"own, negative fee", "10000000", -600, "Q", std::nullopt, {"payFailed"}},
        {"unknown channel", "30000000", 600, "Q", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.posts.clear();
        host.pays.clear();
        ui.toasts.clear();
        // The fixture lives through the whole table, so every recorder is emptied before a case;
        // the post indices below rely on it.
        events->seen.clear();
        host.channel = c.channel;

        sdk->pay(kPayCode);
        // The request goes out within pay itself, without a frame being stepped.
        ASSERT_EQ(backend.postedIds(), std::vector<int>{pb::ReqPayOrderNum});
        auto asked = requestBody<pb::ReqPayOrderNumData>(0);
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->id(), kPayCode);
        EXPECT_EQ(asked->version(), "1.2.3");
        EXPECT_EQ(asked->channelid(), c.channel);
        EXPECT_EQ(ui.loading, 1);

        replyOrder(0, kPayCode, c.payFee, c.orderNum);
        EXPECT_EQ(ui.loading, 0);
        EXPECT_EQ(host.pays, c.handed ? std::vector<std::string>{*c.handed} : std::vector<std::string>{});
        EXPECT_EQ(events->seen, c.events);
        // The toast comes a frame or so after its event, so this check has to step frames, while
        // the checks above hold right after the reply.
        EXPECT_EQ(toastsAfterAFrame(),
                  c.events.empty() ? std::vector<std::string>{} : std::vector<std::string>{"购买失败！"});
    }
}

// Three ways to end without a payment. A code missing from the pay-code table sends no request; an
// order refused by the server shows the server's text and raises no event; an accepted order
// without a number raises payFailed.
TEST_F(SdkManagerTest, PaySendsNothingForUnknownCodesAndLeavesRefusedOrdersToTheTransport) {
    sdk->pay(999);
    EXPECT_TRUE(backend.posts.empty());

    sdk->pay(kPayCode);
    backend.reply(0, replyOf({response(pb::OnReqPayOrderNum, 1005, nullptr, "no")}));
    EXPECT_TRUE(host.pays.empty());
    EXPECT_TRUE(events->seen.empty());
    // The transport's toast is there at once, without a stepped frame, unlike the deferred toasts
    // of the payment flow.
    EXPECT_EQ(ui.toasts, std::vector<std::string>{"no"});

    // A reply without its body reads as an order without a number: nothing to pay.
    sdk->pay(kPayCode);
    // Absent fields read as their defaults, so the order number is empty and is refused just like
    // the "empty order" case of the table test. The index is 1 because the posts were not cleared.
    backend.reply(1, replyOf({response(pb::OnReqPayOrderNum, 0)}));
    EXPECT_TRUE(host.pays.empty());
    EXPECT_EQ(events->seen, std::vector<std::string>{"payFailed"});
}

// On this channel the order reply does not lead straight to the host. It triggers a second post
// that has the parameters signed, and only a signed reply matching the request in order and amount
// is handed on.
TEST_F(SdkManagerTest, PublisherPaymentsAreSignedByTheServerAndHandedOnAsJson) {
    struct Case {
        // Left null where the reply is not built from the request. The branches below keep such
        // cases away from the call, as calling an empty std::function throws.
        const char* name;
        // How the signing reply differs from a faithful one; none: transfer failure.
        std::function<void(pb::OnReqSdkSignPayParam&)> tamper;
        bool failTransfer;
        bool garbage;
        std::optional<std::string> handed;
    };
    // Each of the last three cases changes a single field of a faithful reply, so a failure points
    // at the check for that field. The signature holds a quote and a backslash to show that both
    // are escaped in the JSON.
    const Case cases[] = {
        {"signed", [](pb::OnReqSdkSignPayParam&) {}, false, false,
         R"({"amount":"6.50","orderId":"O1","accountId":"orvo_7","signType":"MD5","sign":"s\"ig\\n"})"},
        {"transfer failed", nullptr, true, false, std::nullopt},
        {"garbage reply", nullptr, false, true, std::nullopt},
        {"another order", [](pb::OnReqSdkSignPayParam& s) { s.set_orderid("O2"); }, false, false, std::nullopt},
        {"another amount", [](pb::OnReqSdkSignPayParam& s) { s.set_amount("0.01"); }, false, false, std::nullopt},
        {"no signature", [](pb::OnReqSdkSignPayParam& s) { s.clear_sign(); }, false, false, std::nullopt},
    };
    // Set once for the whole table: the channel selects the signing path and the account id must
    // come back in the signing request as "orvo_7".
    host.channel = JniFunc::CHANNEL_ORVO_SDK;
    PlayerNetData::getInstance()->m_AccountId = "orvo_7";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.posts.clear();
        host.pays.clear();
        events->seen.clear();

        sdk->pay(kPayCode);
        replyOrder(0, kPayCode, 650, "O1");
        // Post 0 is the order request and post 1 the signing request, sent while the order reply
        // is being handled.
        ASSERT_EQ(backend.posts.size(), 2u);
        EXPECT_EQ(backend.posts[1].url, "http://127.0.0.1:9200/API/Pay/Orvo/SignPayParams.aspx");
        auto asked = sideRoadBody<pb::ReqSdkSignPayParam>(1);
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->amount(), "6.50");
        EXPECT_EQ(asked->orderid(), "O1");
        EXPECT_EQ(asked->accountid(), "orvo_7");
        EXPECT_EQ(asked->signtype(), "MD5");
        EXPECT_EQ(ui.loading, 1) << "the signing request shows the circle";

        if (c.failTransfer) {
            backend.fail(1, 500);
        } else if (c.garbage) {
            backend.replyRaw(1, "\xff\xff\xff");
        } else {
            // Echoes the request field by field, then lets the case spoil the copy.
            pb::OnReqSdkSignPayParam signedParams;
            signedParams.set_amount(asked->amount());
            signedParams.set_orderid(asked->orderid());
            signedParams.set_accountid(asked->accountid());
            signedParams.set_signtype(asked->signtype());
            signedParams.set_sign("s\"ig\\n");
            c.tamper(signedParams);
            replySigned(1, signedParams);
        }
        EXPECT_EQ(ui.loading, 0);
        EXPECT_EQ(host.pays, c.handed ? std::vector<std::string>{*c.handed} : std::vector<std::string>{});
        // Every reply that is not handed on must end in payFailed, so the player is never left
        // without an outcome.
        EXPECT_EQ(events->seen, c.handed ? std::vector<std::string>{} : std::vector<std::string>{"payFailed"});
    }
}

// One step of an order poll: how the server answers the request just sent.
struct Answer {
    // value is the order status for Status and the response code for Code; the other kinds do not
    // use it.
    enum Kind { Status, Code, TransportFailure, Unparsable, NoBody, OtherOrder } kind;
    int value = 0;
    // What the player presses in the transport's retry dialog that the answer opens.
    enum Choice { None, Ok, Cancel } choice = None;
};

// Plays a script of answers against one order and checks, after each, that the poll neither ends
// early nor asks too soon. Unsettled answers use up the count, so three of them end in payFailed;
// a resend after a retry dialog does not use it up.
TEST_F(SdkManagerTest, TheOrderPollEndsInAResultOrAFailureAfterAtMostThreeRequests) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::vector<std::string> events;
        std::vector<std::string> toasts;
    };
    // Of the statuses used here, 100 ends in success and -1 and -2 end in failure. Everything
    // else, including the unknown 55, keeps the poll open until its count runs out.
    const Case cases[] = {
        {"delivered at once", {{Answer::Status, 100}}, {"result 100001"}, {"购买成功！"}},
        {"delivered after one repeat",
         {{Answer::Status, 10}, {Answer::Status, 100}},
         {"result 100001"},
         {"购买成功！"}},
        {"never final",
         {{Answer::Status, 10}, {Answer::Status, 0}, {Answer::Status, 6}},
         {"payFailed"},
         {"购买失败！"}},
        {"unknown status is not final",
         {{Answer::Status, 55}, {Answer::Status, 1}, {Answer::Status, 10}},
         {"payFailed"},
         {"购买失败！"}},
        {"failed", {{Answer::Status, 1}, {Answer::Status, -1}}, {"payFailed"}, {"购买失败！"}},
        {"cancelled", {{Answer::Status, -2}}, {"payFailed"}, {"购买失败！"}},
        {"refused by the server", {{Answer::Status, 10}, {Answer::Code, 1005}}, {"payFailed"}, {"购买失败！"}},
        // What the transport offers to retry ends the poll only with the resend's reply or the player's Cancel.
        {"retry-range code, resent, delivered",
         {{Answer::Code, 2001, Answer::Ok}, {Answer::Status, 100}},
         {"result 100001"},
         {"购买成功！"}},
        {"retry-range code, cancelled", {{Answer::Code, 2001, Answer::Cancel}}, {"payFailed"}, {"购买失败！"}},
        {"transport failure, resent, still open, delivered",
         {{Answer::TransportFailure, 0, Answer::Ok}, {Answer::Status, 10}, {Answer::Status, 100}},
         {"result 100001"},
         {"购买成功！"}},
        {"transport failure, cancelled",
         {{Answer::TransportFailure, 0, Answer::Cancel}},
         {"payFailed"},
         {"购买失败！"}},
        {"unparsable reply, resent twice, delivered",
         {{Answer::Unparsable, 0, Answer::Ok}, {Answer::Code, 2002, Answer::Ok}, {Answer::Status, 100}},
         {"result 100001"},
         {"购买成功！"}},
        {"unparsable reply, cancelled", {{Answer::Unparsable, 0, Answer::Cancel}}, {"payFailed"}, {"购买失败！"}},
        {"no body", {{Answer::NoBody}}, {"payFailed"}, {"购买失败！"}},
        {"reply names another order", {{Answer::OtherOrder}}, {"payFailed"}, {"购买失败！"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.posts.clear();
        ui.toasts.clear();
        ui.dialogs.clear();
        events->seen.clear();
        // An order the server settled stays settled: each case pays an order of its own.
        const std::string order = "QM-" + std::to_string(&c - cases);

        QMHostCallbacks::paySucceed(order);
        EXPECT_EQ(sdk->pollsLeft(order), SdkManager::kOrderPolls);
        for (size_t i = 0; i < c.answers.size(); ++i) {
            SCOPED_TRACE("answer " + std::to_string(i));
            // Holds at once for the first request and for a resend. For a repeat, framesUntilPost
            // at the end of the previous round has already waited for the post.
            ASSERT_EQ(backend.posts.size(), i + 1);
            ASSERT_EQ(backend.postedIds().back(), pb::ReqGetBuyReward);
            EXPECT_EQ(requestBody<pb::ReqGetBuyRewardData>(i)->orderid(), order);
            EXPECT_EQ(ui.loading, 1);
            const Answer& a = c.answers[i];
            switch (a.kind) {
                case Answer::Status: replyStatus(i, order, a.value); break;
                case Answer::Code:
                    backend.reply(i, replyOf({response(pb::OnReqGetBuyReward, a.value, nullptr, "refused")}));
                    break;
                case Answer::TransportFailure: backend.fail(i, 0); break;
                case Answer::Unparsable: backend.replyRaw(i, std::string("\xff\xff\xff\xff\x0f", 5)); break;
                case Answer::NoBody: backend.reply(i, replyOf({response(pb::OnReqGetBuyReward, 0)})); break;
                // The status is the successful one on purpose: only the order id, which no case
                // uses, is wrong, so a poll that ignored the id would report a delivery.
                case Answer::OtherOrder: replyStatus(i, "QM2", 100); break;
            }
            EXPECT_EQ(ui.loading, 0);
            // Such an answer leaves the poll undecided. Ok makes the transport resend, which the
            // next round finds as a new post; Cancel is the last answer of its case and fails the
            // order.
            if (a.choice != Answer::None) {
                EXPECT_TRUE(events->seen.empty()) << "the poll waits for the player's choice";
                // Compared with the full count because, in the table, answers with a dialog come
                // before any counted status. A case that puts one after an unsettled status would
                // need a lower number here.
                EXPECT_EQ(sdk->pollsLeft(order), SdkManager::kOrderPolls);
                a.choice == Answer::Ok ? ui.pressOk() : ui.pressCancel();
                continue; // a resend goes at once, without the poll's delay
            }
            if (i + 1 < c.answers.size()) {
                EXPECT_TRUE(events->seen.empty());
                // The 10 spare frames let a late repeat show up as a number to compare, not as the
                // 0 that means no post.
                const unsigned frames = framesUntilPost(kPollFrames + 10);
                // The accepted window is 149 to 152 frames, which leaves room for rounding at the
                // edges of the 2.5 s.
                EXPECT_GE(frames, kPollFrames - 1) << "the repeat waits 2.5 s";
                EXPECT_LE(frames, kPollFrames + 2);
            }
        }
        // Answered for good: nothing more is asked, whatever time passes.
        EXPECT_EQ(framesUntilPost(kPollFrames * 2), 0u);
        EXPECT_EQ(backend.posts.size(), c.answers.size());
        EXPECT_EQ(events->seen, c.events);
        EXPECT_EQ(sdk->pollsLeft(order), std::nullopt);
        // Keeps only the flow's two texts, so a toast from another source does not matter, while a
        // second result toast would still fail the comparison.
        std::vector<std::string> sdkToasts;
        for (const std::string& t : ui.toasts) {
            if (t == SdkManager::kPaySucceededToast || t == SdkManager::kPayFailedToast) sdkToasts.push_back(t);
        }
        EXPECT_EQ(sdkToasts, c.toasts);
        EXPECT_EQ(ui.openDialogs(), 0);
    }
}

TEST_F(SdkManagerTest, TheResultToastFollowsTheEventOneFrameLater) {
    QMHostCallbacks::paySucceed("QM1");
    replyStatus(0, "QM1", Constant::ORDER_STATUS_FINISH);
    // The event is raised while the reply is handled; the toast list must still be empty until the
    // next frame.
    EXPECT_EQ(events->seen, std::vector<std::string>{"result 100001"});
    EXPECT_TRUE(ui.toasts.empty());
    director()->stepFrames(1);
    EXPECT_EQ(ui.toasts, std::vector<std::string>{"购买成功！"});
}

// Counts the taps that reach a listener of the test's own. Touches pass while a request is in
// flight, stop from an unsettled reply until the repeat is sent, and come back when the poll is
// dropped.
TEST_F(SdkManagerTest, TouchesAreBlockedOnlyWhileARepeatWaits) {
    int touches = 0;
    engine::RefPtr<engine::EventListenerTouchOneByOne> screen(engine::EventListenerTouchOneByOne::create());
    screen->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++touches;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(screen.get(), 1);
    engine::TouchInjector finger;
    // True when the tap got through to the listener; a blocked tap leaves the count as it was.
    auto tapped = [&] {
        const int before = touches;
        finger.tap({640, 360});
        return touches > before;
    };

    QMHostCallbacks::paySucceed("QM1");
    EXPECT_TRUE(tapped()) << "the loading circle, not this flow, covers a request in flight";
    replyStatus(0, "QM1", Constant::ORDER_STATUS_WAITTING);
    EXPECT_FALSE(tapped());
    // Looks again at 75 of the 150 frames, so a block lifted early would show. The remaining
    // frames then fit into the limit of the next wait.
    director()->stepFrames(kPollFrames / 2);
    EXPECT_FALSE(tapped());
    ASSERT_GT(framesUntilPost(kPollFrames), 0u);
    EXPECT_TRUE(tapped());

    // A poll that ends while a repeat waits gives the touches back too.
    replyStatus(1, "QM1", Constant::ORDER_STATUS_WAITTING);
    EXPECT_FALSE(tapped());
    // Drops the manager in the middle of a wait. sdk is not fetched again, so nothing after this
    // may use it.
    SdkManager::resetInstance();
    EXPECT_TRUE(tapped());
    // The callback refers to a local of this test, so the dispatcher must not keep the listener
    // beyond it.
    director()->getEventDispatcher()->removeEventListener(screen.get());
}

// Two polls run side by side, each with its own count of three, and a reply is matched to its poll
// by the order id.
TEST_F(SdkManagerTest, EachOrderKeepsItsOwnCountAndOnlyPolledOrdersAreAnswered) {
    QMHostCallbacks::paySucceed("A");
    // Despite its name, this status does not settle the order: the count goes from 3 to 2 and a
    // repeat is scheduled. The tests end a delivery with ORDER_STATUS_FINISH.
    replyStatus(0, "A", Constant::ORDER_STATUS_SUCCEED);
    EXPECT_EQ(sdk->pollsLeft("A"), 2);
    // A second order, and the host repeating the first: neither resets A's count.
    QMHostCallbacks::paySucceed("B");
    QMHostCallbacks::paySucceed("A");
    EXPECT_EQ(sdk->pollsLeft("A"), 2);
    EXPECT_EQ(sdk->pollsLeft("B"), 3);
    ASSERT_EQ(backend.posts.size(), 2u) << "no request for the repeated report";
    // A different shop id from the default, so the event shows which order was answered.
    replyStatus(1, "B", Constant::ORDER_STATUS_FINISH, 100007);
    EXPECT_EQ(events->seen, std::vector<std::string>{"result 100007"});

    // A's repeat comes after its delay and is answered on its own.
    ASSERT_GT(framesUntilPost(kPollFrames + 10), 0u);
    EXPECT_EQ(requestBody<pb::ReqGetBuyRewardData>(2)->orderid(), "A");
    replyStatus(2, "A", Constant::ORDER_STATUS_FINISH);
    EXPECT_EQ(events->seen, (std::vector<std::string>{"result 100007", "result 100001"}));

    // A reply about an order no longer polled changes nothing.
    auto late = std::make_unique<pb::ReqGetBuyRewardData>();
    late->set_orderid("A");
    // Sent through the transport directly, so a well-formed reply arrives while no poll for A is
    // open. It must not announce the order a second time.
    http()->send(pb::ReqGetBuyReward, std::move(late), false);
    replyStatus(3, "A", Constant::ORDER_STATUS_FINISH);
    EXPECT_EQ(events->seen.size(), 2u);
}

// The host may report one payment more than once, also after its poll has ended: an order the server settled is
// announced once; one whose poll only gave up waiting may be asked about again.
TEST_F(SdkManagerTest, ALateRepeatOfASettledOrderIsIgnored) {
    // Delivered, failed and cancelled are verdicts of the server and block a repeat. Three
    // unsettled replies only exhaust the count, so the order stays open for another report.
    const struct {
        const char* name;
        std::vector<int> statuses; // the replies of the first poll
        bool repeatPolls;
    } cases[] = {
        {"delivered", {Constant::ORDER_STATUS_FINISH}, false},
        {"failed", {Constant::ORDER_STATUS_FAILED}, false},
        {"cancelled", {Constant::ORDER_STATUS_CANCEL}, false},
        {"never final", {10, 10, 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A name for each case, since a settled order is remembered for as long as the manager
        // lives.
        const std::string order = std::string("late-") + c.name;
        backend.posts.clear();
        QMHostCallbacks::paySucceed(order);
        for (size_t i = 0; i < c.statuses.size(); ++i) {
            if (i > 0) {
                ASSERT_GT(framesUntilPost(kPollFrames + 10), 0u);
            }
            replyStatus(i, order, c.statuses[i]);
        }
        ASSERT_EQ(sdk->pollsLeft(order), std::nullopt);
        ASSERT_EQ(events->seen.size(), 1u);
        events->seen.clear();
        const size_t asked = backend.posts.size();

        QMHostCallbacks::paySucceed(order);
        // A new poll sends its first request at once, so no frames are stepped here.
        EXPECT_EQ(backend.posts.size(), asked + (c.repeatPolls ? 1 : 0));
        // Settles the reopened poll, which both shows that it can still deliver and leaves nothing
        // waiting for the next case.
        if (c.repeatPolls) replyStatus(asked, order, Constant::ORDER_STATUS_FINISH);
        EXPECT_EQ(events->seen, c.repeatPolls ? std::vector<std::string>{"result 100001"} : std::vector<std::string>{});
        events->seen.clear();
    }
}

// Login takes two steps: the session id from the host is verified by a side-road request, and only
// a verified account is stored and sent on in request 72. Every failure stops after the first post
// with loginFailed and a toast.
TEST_F(SdkManagerTest, PublisherLoginSendsRequest72OnlyAfterAVerifiedLogin) {
    struct Case {
        const char* name;
        const char* channel;
        // The verification's HTTP answer: status and body (ignored for a failure).
        bool transferOk;
        std::string body;
        bool loggedIn;
    };
    // Builds the verification answer; code 0 together with an account id is what counts as
    // verified.
    auto verified = [](int code, const std::string& account) {
        pb::OnReqSdkRegistLoginOrvo r;
        r.set_rstcode(code);
        r.set_channelaccountid(account);
        return r.SerializeAsString();
    };
    // An empty body parses as a message of default values, so its code can read as 0. The missing
    // account id is what has to stop it, as in the "no account" case.
    const Case cases[] = {
        {"verified", "20000001", true, verified(0, "orvo_9"), true},
        {"not verified", "20000001", true, verified(1, "orvo_9"), false},
        {"empty reply", "20000001", true, "", false},
        {"no account", "20000001", true, verified(0, ""), false},
        {"garbage", "20000001", true, "\xff\xff\xff", false},
        {"transfer failed", "20000001", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.posts.clear();
        ui.toasts.clear();
        events->seen.clear();
        host.channel = c.channel;
        // A marker value: it must survive every failed verification and be replaced only by a
        // verified account.
        PlayerNetData::getInstance()->m_AccountId = "before";

        QMHostCallbacks::loginSucceed("sid-1");
        ASSERT_EQ(backend.posts.size(), 1u);
        EXPECT_EQ(backend.posts[0].url, "http://127.0.0.1:9200/API/Login/Orvo/VerifyUserSid.aspx");
        EXPECT_EQ(sideRoadBody<pb::ReqSdkRegistLoginOrvo>(0)->sid(), "sid-1");
        EXPECT_EQ(ui.loading, 1);
        if (c.transferOk) {
            backend.replyRaw(0, c.body);
        } else {
            backend.fail(0, 0);
        }
        // The verification's circle closes in both cases; after a verified login the count is back
        // at 1 because the next request has opened its own.
        EXPECT_EQ(ui.loading, c.loggedIn ? 1 : 0) << "request 72 shows the circle";
        if (c.loggedIn) {
            ASSERT_EQ(backend.posts.size(), 2u);
            EXPECT_EQ(backend.postedIds()[1], pb::ReqChannelRegistLogin);
            auto login = requestBody<pb::ReqChannelRegistLoginData>(1);
            ASSERT_TRUE(login);
            EXPECT_EQ(login->accountid(), "orvo_9");
            EXPECT_EQ(login->imei(), host.imei);
            EXPECT_EQ(login->imsi(), host.imsi);
            EXPECT_EQ(login->iccid(), host.iccid);
            EXPECT_EQ(login->channel(), "20000001");
            EXPECT_EQ(PlayerNetData::getInstance()->m_AccountId, "orvo_9");
            EXPECT_TRUE(events->seen.empty());
            // Ends request 72 so that its circle is closed before the next case expects exactly
            // one.
            backend.reply(1, replyOf({response(pb::OnReqChannelRegistLogin, 0)}));
        } else {
            EXPECT_EQ(backend.posts.size(), 1u);
            EXPECT_EQ(PlayerNetData::getInstance()->m_AccountId, "before");
            EXPECT_EQ(events->seen, std::vector<std::string>{"loginFailed"});
            EXPECT_EQ(toastsAfterAFrame(), std::vector<std::string>{"登录失败！"});
        }
    }
}

// login only passes the call to the host. A successful login reported on the own channel needs no
// verification and sends nothing, while failures reported by the host still raise their events and
// toasts there.
TEST_F(SdkManagerTest, LoginGoesToTheHostAndOwnChannelsSendNothing) {
    sdk->login();
    EXPECT_EQ(host.logins, std::vector<std::string>{""});

    host.channel = JniFunc::CHANNEL_OWN;
    QMHostCallbacks::loginSucceed("sid");
    EXPECT_TRUE(backend.posts.empty());

    QMHostCallbacks::loginFailed();
    QMHostCallbacks::payFailed();
    EXPECT_EQ(events->seen, (std::vector<std::string>{"loginFailed", "payFailed"}));
    EXPECT_EQ(toastsAfterAFrame(), (std::vector<std::string>{"登录失败！", "购买失败！"}));
}

} // namespace
