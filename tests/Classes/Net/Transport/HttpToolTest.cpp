/*
 * Drives the HTTP layer against a recording backend and a recording UI. A test sends a request,
 * feeds a reply or a failure into the recorded post, and then checks what was posted, what the
 * observers heard, which toasts or dialogs appeared and whether the request is still live.
 * Responses reach their observers before their code is acted on, while a transport failure opens
 * its dialog before the observers hear of it. A request offered for retry stays live until the
 * player answers or the session ends.
 */
#include "TransportTestKit.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/Cipher/CipherSettings.h"
#include "Classes/Net/Cipher/Des.h"
#include "Classes/Net/Logic/QMGameLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>

namespace transporttest {
namespace {

// Records what the observers of the ids it listens to were told, and what the
// player had been shown at that moment.
class ResponseLog {
public:
    // A snapshot taken during the delivery. The toast and dialog counts and the clock offset are
    // copied at that moment, so a test can tell afterwards what came before the observer was
    // called and what came after.
    struct Seen {
        int responseId;
        int rstCode;
        bool hasData;
        int toastsShown;
        int dialogsShown;
        int32_t timeOffset;
        int requestId;
        std::string requestAccount; // read from the request's body during the delivery
    };

    // Registers this object under each id. The ids are kept because the destructor has to take the
    // same registrations out again before the object is gone.
    ResponseLog(const RecordingUi& ui, std::initializer_list<int> ids) : ui_(ui), ids_(ids) {
        for (int id : ids_) {
            ObserverCenter::getInstance()->addServerObserver(this, &ResponseLog::onResponse, id, 0);
        }
    }
    ~ResponseLog() {
        for (int id : ids_) {
            ObserverCenter::getInstance()->removeServerObserver(this, id);
        }
    }

    void onResponse(const QMHttpResponse& r) {
        // A missing login body is recorded as an empty account and a missing request as id -1, so
        // the log also works for requests of other kinds.
        const auto* login = r.requestBody<pb::ReqNormalLoginData>();
        seen.push_back({r.responseId, r.rstCode, r.data != nullptr, static_cast<int>(ui_.toasts.size()),
                        static_cast<int>(ui_.dialogs.size()), PlayerNetData::getInstance()->m_TimeOffset,
                        r.request ? r.request->getRequestId() : -1, login ? login->account() : std::string()});
    }

    std::vector<Seen> seen;

private:
    const RecordingUi& ui_;
    std::vector<int> ids_;
};

// Ownership goes to the request, which has to keep the body for as long as it may be sent again.
std::unique_ptr<pb::ReqNormalLoginData> loginBody(const std::string& account, const std::string& password) {
    auto body = std::make_unique<pb::ReqNormalLoginData>();
    body->set_account(account);
    body->set_password(password);
    return body;
}

using HttpToolTest = TransportTest;

TEST_F(HttpToolTest, PostsTheEnvelopeWithTheIdentityAndTheBodyToTheProtocolPath) {
    ASSERT_TRUE(http()->setServerAddr("127.0.0.1", 9200));
    PlayerNetData* player = PlayerNetData::getInstance();
    player->m_Guid = "guid-1";
    player->m_ServerId = 7;
    player->m_Cookie = "cookie-1";

    http()->send(RequestId::ReqNormalLogin, loginBody("alice", "pw"), false);
    http()->send(RequestId::ReqGetUserHero, nullptr, false);

    ASSERT_EQ(backend.posts.size(), 2u);
    EXPECT_EQ(backend.posts[0].url, "http://127.0.0.1:9200/Pages/Server.aspx");
    EXPECT_EQ(backend.posts[0].method, engine::HttpMethod::Post);
    // Identity and request id travel inside the envelope, so neither the URL nor the headers carry
    // them.
    EXPECT_TRUE(backend.posts[0].headers.empty());
    const auto withBody = backend.envelope(0);
    ASSERT_TRUE(withBody);
    EXPECT_EQ(withBody->requstid(), RequestId::ReqNormalLogin);
    EXPECT_EQ(withBody->guid(), "guid-1");
    EXPECT_EQ(withBody->serverid(), 7);
    EXPECT_EQ(withBody->cookie(), "cookie-1");
    pb::ReqNormalLoginData sent;
    ASSERT_TRUE(withBody->data().UnpackTo(&sent));
    EXPECT_EQ(sent.account(), "alice");

    const auto without = backend.envelope(1);
    ASSERT_TRUE(without);
    // A null body leaves the data field unset instead of packing an empty message.
    EXPECT_FALSE(without->has_data());
    // Neither post has been answered yet, so both requests still count as live.
    EXPECT_EQ(http()->liveCount(), 2u);
    // The engine's client gets the transport's 10 s time-outs.
    EXPECT_EQ(backend.connectTimeout, std::chrono::milliseconds(10000));
    EXPECT_EQ(backend.readTimeout, std::chrono::milliseconds(10000));
}

// What the player sees for each result code, and whether the request waits.
struct CodeCase {
    int code;
    int toasts;
    // In the table, 1 goes with the retry range and 2 with the fatal code.
    int dialogKind; // 0: no dialog
    const char* dialogText;
    bool stillLive;
};

class CodeTableTest : public TransportTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CodeTableTest, CodeDecidesWhatThePlayerSeesAndWhetherTheRequestWaits) {
    const CodeCase& c = GetParam();
    http()->send(RequestId::ReqHeroLevelUp, nullptr, false);
    // 35 is the id of ReqHeroLevelUp itself, so this is the request's own response and not a push
    // that came along with it.
    backend.replyLast(replyOf({response(35, c.code, nullptr, "出错了")}));

    EXPECT_EQ(static_cast<int>(ui.toasts.size()), c.toasts);
    if (c.toasts > 0) {
        EXPECT_EQ(ui.toasts.back(), "出错了");
    }
    if (c.dialogKind == 0) {
        EXPECT_TRUE(ui.dialogs.empty());
    } else {
        ASSERT_EQ(ui.dialogs.size(), 1u);
        EXPECT_EQ(ui.dialogs[0].kind, c.dialogKind);
        EXPECT_EQ(ui.dialogs[0].text, c.dialogText);
    }
    EXPECT_EQ(http()->liveCount(), c.stillLive ? 1u : 0u);
}

// The cases sit on the edges of the ranges: up to 999 nothing is shown, 1000 to 1999 gives a
// toast, 2000 to 2999 the retry dialog and 3000 the fatal one. The retry range appends its
// question to the server's text, while a toast and the fatal dialog show the text unchanged. Only
// the retry range keeps the request live.
INSTANTIATE_TEST_SUITE_P(Codes, CodeTableTest,
                         ::testing::Values(CodeCase{-5, 0, 0, "", false}, CodeCase{0, 0, 0, "", false},
                                           CodeCase{1, 0, 0, "", false}, CodeCase{999, 0, 0, "", false},
                                           CodeCase{1000, 1, 0, "", false}, CodeCase{1999, 1, 0, "", false},
                                           CodeCase{2000, 0, 1, "出错了是否重试？", true},
                                           CodeCase{2999, 0, 1, "出错了是否重试？", true},
                                           CodeCase{3000, 0, 2, "出错了", false}),
                         [](const auto& info) {
                             // A parameter name may hold only letters, digits and underscores, so
                             // -5 becomes "minus5".
                             const int code = info.param.code;
                             return code < 0 ? "minus" + std::to_string(-code) : std::to_string(code);
                         });

TEST_F(HttpToolTest, RetryDialogResendsOnOkAndForgetsOnCancel) {
    http()->send(RequestId::ReqHeroLevelUp, nullptr, false);
    backend.replyLast(replyOf({response(35, 2001, nullptr, "忙")}));
    // OK posts the waiting request again and does not create a second one, which gives two posts
    // but still one live request.
    ui.pressOk();
    ASSERT_EQ(backend.posts.size(), 2u);
    EXPECT_EQ(backend.envelope(1)->requstid(), RequestId::ReqHeroLevelUp);
    EXPECT_EQ(http()->liveCount(), 1u);

    // Answers the resent post. The same code opens the dialog again, so a request can go round
    // this loop until the player cancels.
    backend.replyLast(replyOf({response(35, 2001, nullptr, "忙")}));
    ui.pressCancel();
    EXPECT_EQ(backend.posts.size(), 2u);
    EXPECT_EQ(http()->liveCount(), 0u);
}

TEST_F(HttpToolTest, FatalCodeForgetsAtOnceAndItsOkRestartsTheGame) {
    // A profile is put in so that its absence after OK shows that the restart dropped the player's
    // state.
    PlayerNetData::getInstance()->m_BaseInfo = std::make_unique<pb::PBUserBaseInfo>();
    http()->send(RequestId::ReqHeroLevelUp, nullptr, false);
    backend.replyLast(replyOf({response(35, 3001, nullptr, "请重新登录")}));
    EXPECT_EQ(http()->liveCount(), 0u);
    // The request is gone at once, but the restart itself waits for the player's OK.
    EXPECT_EQ(loginScenesBuilt, 0);

    ui.pressOk();
    EXPECT_EQ(loginScenesBuilt, 1);
    EXPECT_EQ(PlayerNetData::getInstance()->m_BaseInfo, nullptr);
    // One frame is stepped so that the scene change has taken effect before the running scene is
    // read.
    engine::Director::getInstance()->stepFrames(1);
    ASSERT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "LoginScene");
}

TEST_F(HttpToolTest, EveryResponseIsDeliveredBeforeTheLastCodeAboveZeroIsActedOn) {
    ResponseLog log(ui, {8, 9, 35});
    http()->send(RequestId::ReqHeroLevelUp, nullptr, false);
    // The deciding code stands in the middle. The 0 of the last response does not replace it,
    // because only codes above zero count, so 1500 still gives its toast.
    backend.replyLast(replyOf({response(8, 0), response(9, 1500, nullptr, "金币不足"), response(35, 0)}));

    ASSERT_EQ(log.seen.size(), 3u);
    EXPECT_EQ(log.seen[0].responseId, 8);
    EXPECT_EQ(log.seen[1].responseId, 9);
    EXPECT_EQ(log.seen[2].responseId, 35);
    for (const auto& s : log.seen) {
        EXPECT_EQ(s.toastsShown, 0) << "a toast came before response " << s.responseId << " was delivered";
        // Responses 8 and 9 also name the request that brought them, not a request of their own.
        EXPECT_EQ(s.requestId, 35);
    }
    ASSERT_EQ(ui.toasts.size(), 1u);
    EXPECT_EQ(ui.toasts[0], "金币不足");
    EXPECT_EQ(http()->liveCount(), 0u);
}

TEST_F(HttpToolTest, OnlyTheLastCodeAboveZeroIsShown) {
    http()->send(RequestId::ReqHeroLevelUp, nullptr, false);
    // Each of the two codes would open a dialog by itself. 2100 comes first and gives way to 3100,
    // so no retry is offered and the single dialog has only an OK.
    backend.replyLast(replyOf({response(35, 2100, nullptr, "重试"), response(103, 3100, nullptr, "封号")}));
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].kind, QMTransportUi::DIALOG_OK);
    EXPECT_EQ(ui.dialogs[0].text, "封号");
    EXPECT_TRUE(ui.toasts.empty());
}

TEST_F(HttpToolTest, EmptyReplyIsForgottenSilently) {
    http()->send(RequestId::ReqHeroLevelUp, nullptr, false);
    // Without any response there is no code to act on, so an ordinary request is simply done. One
    // sent with OfferRetry is treated differently when its own response is missing.
    backend.replyLast(pb::ResponseMsgList());
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_TRUE(ui.toasts.empty());
    EXPECT_EQ(http()->liveCount(), 0u);
}

TEST_F(HttpToolTest, TransportFailureOpensTheRetryDialogThenTellsTheObserversWithCodeMinusOne) {
    ResponseLog log(ui, {30});
    deviceNow = 5000;
    PlayerNetData::getInstance()->m_TimeOffset = 20;
    http()->send(RequestId::ReqGetPvpList, nullptr, false);
    // The first argument picks the post and the second is the code that ends up in the dialog
    // text, as the 503 further down shows.
    backend.fail(0, 0);

    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].kind, QMTransportUi::DIALOG_OK_CANCEL);
    EXPECT_EQ(ui.dialogs[0].text, "服务器连接失败，是否重试？code = 0");
    ASSERT_EQ(log.seen.size(), 1u);
    // The server sent nothing, so the failure record carries the request's own id. That way the
    // observers waiting for response 30 still hear of it.
    EXPECT_EQ(log.seen[0].responseId, 30);
    EXPECT_EQ(log.seen[0].rstCode, -1);
    EXPECT_FALSE(log.seen[0].hasData);
    EXPECT_EQ(log.seen[0].dialogsShown, 1) << "the dialog is up when the observers learn of the failure";
    EXPECT_EQ(PlayerNetData::getInstance()->m_TimeOffset, 20) << "a failure carries no server clock";
    EXPECT_EQ(http()->liveCount(), 1u);

    ui.pressOk();
    ASSERT_EQ(backend.posts.size(), 2u);
    backend.fail(1, 503);
    EXPECT_EQ(ui.lastDialog()->text, "服务器连接失败，是否重试？code = 503");
}

TEST_F(HttpToolTest, FailureRecordCarriesTheServerTimeNow) {
    deviceNow = 5000;
    PlayerNetData::getInstance()->m_TimeOffset = 20;
    int stamp = 0;
    // A local class cannot use the local variables of the function around it, so the probe writes
    // the stamp through a pointer.
    struct Probe {
        int* stamp;
        void on(const QMHttpResponse& r) { *stamp = r.timeStamp; }
    } probe{&stamp};
    ObserverCenter::getInstance()->addServerObserver(&probe, &Probe::on, 30, 0);
    http()->send(RequestId::ReqGetPvpList, nullptr, false);
    backend.fail(0, 0);
    // The probe lives on the stack, so it has to be removed before the test returns.
    ObserverCenter::getInstance()->removeServerObserver(&probe, 30);
    // The failure brings no server time, so the stamp is the device clock plus the known offset:
    // 5000 + 20 = 5020.
    EXPECT_EQ(stamp, 5020);
}

TEST_F(HttpToolTest, UnparsableReplyOpensItsRetryDialogAndReachesNoObserver) {
    // Listening to 0 as well as 35 would also catch a record sent out without a proper response
    // id.
    ResponseLog log(ui, {0, 35});
    http()->send(RequestId::ReqHeroLevelUp, nullptr, false);
    backend.replyRaw(0, std::string("\xff\xff\xff\x07not a list", 14));
    // Unlike a transport failure, an unreadable reply does not produce a record with code -1; the
    // dialog alone reports it.
    EXPECT_TRUE(log.seen.empty());
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].text, "数据解析出错！是否重试？");
    ui.pressOk();
    EXPECT_EQ(backend.posts.size(), 2u);
}

TEST_F(HttpToolTest, EveryResponseSetsTheClockOffsetAndTheLastOneWins) {
    ResponseLog log(ui, {8, 35});
    http()->send(RequestId::ReqHeroLevelUp, nullptr, false);
    // The offset is the response's time minus the device time, so it goes to 100 with the first
    // response and to -30 with the second. An observer of response 8 therefore already works with
    // a clock 100 seconds ahead.
    backend.replyLast(
        replyOf({response(8, 0, nullptr, "", kDeviceNow + 100), response(35, 0, nullptr, "", kDeviceNow - 30)}));
    ASSERT_EQ(log.seen.size(), 2u);
    EXPECT_EQ(log.seen[0].timeOffset, 100) << "set before the response is delivered";
    EXPECT_EQ(log.seen[1].timeOffset, -30);
    EXPECT_EQ(PlayerNetData::getInstance()->m_TimeOffset, -30);
    EXPECT_EQ(PlayerNetDataHelper::nowTime(), kDeviceNow - 30);
}

TEST_F(HttpToolTest, ResendCarriesTheIdentityOfTheMomentAndTheSameBody) {
    PlayerNetData::getInstance()->m_Guid = "old-guid";
    http()->send(RequestId::ReqNormalLogin, loginBody("bob", "pw"), false);
    backend.fail(0, 0);
    // The identity changes while the request waits in its dialog. The envelope therefore has to be
    // built anew for each post; sending the earlier bytes again would carry the old guid and
    // cookie.
    PlayerNetData::getInstance()->m_Guid = "new-guid";
    PlayerNetData::getInstance()->m_Cookie = "new-cookie";
    ui.pressOk();

    ASSERT_EQ(backend.posts.size(), 2u);
    const auto again = backend.envelope(1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->guid(), "new-guid");
    EXPECT_EQ(again->cookie(), "new-cookie");
    pb::ReqNormalLoginData body;
    ASSERT_TRUE(again->data().UnpackTo(&body));
    EXPECT_EQ(body.account(), "bob");
}

TEST_F(HttpToolTest, LoadingCircleCountsEachPostOfARequestThatShowsIt) {
    http()->send(RequestId::ReqHeroLevelUp, nullptr, true);
    EXPECT_EQ(ui.loading, 1);
    backend.fail(0, 0);
    // The circle goes away as soon as the post has failed, so it is not showing while the retry
    // dialog waits.
    EXPECT_EQ(ui.loading, 0);
    ui.pressOk();
    backend.fail(1, 0);
    ui.pressOk();
    EXPECT_EQ(ui.loading, 1);
    backend.replyLast(replyOf({response(35, 0)}));
    // Each post adds one count and its completion takes one away. The first post and two resends
    // make three of each, so the balance ends at 0.
    EXPECT_EQ(ui.loadingAdds, 3);
    EXPECT_EQ(ui.loadingRemoves, 3);
    EXPECT_EQ(ui.loading, 0);

    http()->send(RequestId::ReqSubmitTeamCE, nullptr, false);
    backend.replyLast(replyOf({response(54, 0)}));
    // This request was sent without the circle, so the total stays at 3.
    EXPECT_EQ(ui.loadingAdds, 3);
}

TEST_F(HttpToolTest, RequestOutlivesTheCallbackThatForgetsIt) {
    // Cancel is pressed inside the completion, before the failure record is
    // delivered; the failure record and then the record that the request was
    // given up still read the request and its body.
    ResponseLog log(ui, {3});
    // An engaged value makes the UI answer a dialog as soon as it opens, here with Cancel. The
    // reset() below goes back to waiting for a press.
    ui.answerAtOnceWithOk = false;
    http()->send(RequestId::ReqNormalLogin, loginBody("carol", "pw"), true);
    backend.fail(0, 0);
    EXPECT_EQ(http()->liveCount(), 0u);
    ASSERT_EQ(log.seen.size(), 2u);
    EXPECT_EQ(log.seen[0].rstCode, QMHttpResponse::kTransportFailure);
    EXPECT_EQ(log.seen[1].rstCode, QMHttpResponse::kGivenUp);
    EXPECT_EQ(log.seen[0].requestAccount, "carol");
    EXPECT_EQ(log.seen[1].requestAccount, "carol");

    // A fatal code forgets the request before its dialog; the dispatch and the
    // dialog still see it whole.
    ui.answerAtOnceWithOk.reset();
    http()->send(RequestId::ReqNormalLogin, loginBody("dave", "pw"), false);
    backend.replyLast(replyOf({response(3, 3001, nullptr, "走")}));
    // The fatal code adds a single record. It is not followed by kGivenUp, which belongs to
    // requests that were offered a retry.
    ASSERT_EQ(log.seen.size(), 3u);
    EXPECT_EQ(log.seen[2].requestAccount, "dave");
    EXPECT_EQ(http()->liveCount(), 0u);
}

// Every way into the retry dialog: when the dialog cannot be built, or the
// player cancels it, the request leaves the live set and its observers hear
// once that nothing more comes (kGivenUp), after any failure record.
TEST_F(HttpToolTest, ARequestThatCannotWaitForTheRetryIsGivenUp) {
    struct Case {
        const char* name;
        std::function<void(transporttest::RecordingBackend&)> answer;
        std::vector<int> codes; // what the observers of 11 hear, in order
    };
    // The unparsable reply is the one case with a single record, since its content never reaches
    // an observer. In the others kGivenUp comes after the code that led to the dialog.
    const Case cases[] = {
        {"transport failure",
         [](auto& b) { b.fail(0, 0); },
         {QMHttpResponse::kTransportFailure, QMHttpResponse::kGivenUp}},
        {"retry-range code",
         [](auto& b) { b.replyLast(replyOf({response(11, 2001, nullptr, "忙")})); },
         {2001, QMHttpResponse::kGivenUp}},
        {"unparsable reply",
         [](auto& b) { b.replyRaw(0, std::string("\xff\xff\xff\xff\x0f", 5)); },
         {QMHttpResponse::kGivenUp}},
        {"refused fetch that must be answered",
         [](auto& b) { b.replyLast(replyOf({response(11, 1005, nullptr, "不")})); },
         {1005, QMHttpResponse::kGivenUp}},
    };
    for (const bool dialogsFail : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dialogsFail ? ", no dialog" : ", cancelled"));
            // The cases answer post 0, so the posts of the previous round have to go first.
            // Clearing the dialogs likewise keeps an earlier one from being counted or pressed.
            backend.posts.clear();
            ui.dialogs.clear();
            ui.failDialogs = dialogsFail;
            // A new log per round starts empty and is unregistered before the next round begins.
            ResponseLog log(ui, {11});
            // OfferRetry is needed for the refused fetch: 1005 lies in the toast range, where an
            // ordinary request would be forgotten without a dialog or kGivenUp. The other cases
            // reach the dialog either way.
            http()->send(RequestId::ReqGetUserHero, nullptr, true, QMHttpRequest::Refusal::OfferRetry);
            c.answer(backend);
            if (!dialogsFail) {
                ASSERT_EQ(ui.openDialogs(), 1);
                EXPECT_EQ(http()->liveCount(), 1u) << "waits for the player";
                ui.pressCancel();
            }
            EXPECT_EQ(http()->liveCount(), 0u);
            // The request was sent with the loading circle, so giving it up must leave no count
            // behind.
            EXPECT_EQ(ui.loading, 0);
            std::vector<int> codes;
            for (const auto& seen : log.seen) codes.push_back(seen.rstCode);
            EXPECT_EQ(codes, c.codes);
            EXPECT_EQ(backend.posts.size(), 1u) << "nothing is resent";
        }
    }
}

TEST_F(HttpToolTest, RequestThatMustBeAnsweredOffersRetryWhereOthersAreForgotten) {
    http()->send(RequestId::ReqGetUserHero, nullptr, false, QMHttpRequest::Refusal::OfferRetry);
    // 1005 would normally give a toast and end the request. With OfferRetry the text goes into the
    // retry dialog instead, and no toast appears.
    backend.replyLast(replyOf({response(11, 1005, nullptr, "不行")}));
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0].text, "不行是否重试？");
    EXPECT_TRUE(ui.toasts.empty());
    ui.pressOk();

    // Answered by a push only: no code, no own response.
    backend.replyLast(replyOf({response(103, 0)}));
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(ui.dialogs[1].text, "数据获取失败，是否重试？");
    ui.pressOk();

    // Its own response succeeded while a push carried a small code: done.
    backend.replyLast(replyOf({response(11, 0), response(103, 5)}));
    // The request's own 0 counts as its answer. The 5 from the push lies below 1000 and shows
    // nothing, so the count stays at the two dialogs from before.
    EXPECT_EQ(ui.dialogs.size(), 2u);
    EXPECT_EQ(http()->liveCount(), 0u);
}

TEST_F(HttpToolTest, RepliesOfAnEndedSessionAreDropped) {
    ResponseLog log(ui, {8, 11});
    http()->send(RequestId::ReqGetUserCurrency, nullptr, true); // in flight at the restart
    http()->send(RequestId::ReqGetUserHero, nullptr, false);
    backend.fail(1, 0); // waits in its retry dialog
    ASSERT_EQ(http()->liveCount(), 2u);
    // Taken after the failure above has been delivered and before the restart, so the later
    // comparison covers both the restart and the late reply.
    const size_t seenBefore = log.seen.size();

    QMGameLogic::getInstance()->restartGame();
    // The request in flight stays live until its completion arrives, because that completion still
    // has to take its count off the loading circle.
    EXPECT_EQ(http()->liveCount(), 1u) << "the request waiting in a dialog is forgotten at once";

    // The reply carries a time 999 seconds ahead. The offset staying 0 shows that a reply of the
    // old session cannot move the clock of the new one.
    backend.replyRaw(0, replyOf({response(8, 0, nullptr, "", kDeviceNow + 999)}).SerializeAsString());
    EXPECT_EQ(log.seen.size(), seenBefore) << "a reply of the old session reaches no observer";
    EXPECT_EQ(PlayerNetData::getInstance()->m_TimeOffset, 0);
    EXPECT_EQ(ui.loading, 0) << "its loading-circle count is still removed";
    EXPECT_EQ(http()->liveCount(), 0u);

    ui.pressOk(); // the old dialog, if the player still reaches it, sends nothing
    // These are the two original posts; pressing OK added none.
    EXPECT_EQ(backend.posts.size(), 2u);
}

TEST_F(HttpToolTest, RestartDuringADispatchDropsTheRestOfTheReply) {
    struct Restarter {
        void on(const QMHttpResponse&) { QMGameLogic::getInstance()->restartGame(); }
    } restarter;
    ResponseLog log(ui, {9});
    ObserverCenter::getInstance()->addServerObserver(&restarter, &Restarter::on, 8, 0);
    http()->send(RequestId::ReqHeroLevelUp, nullptr, false);
    // Response 8 restarts the game from inside the dispatch, so the dispatch has to notice the end
    // of the session between two responses. Response 9 is then not delivered, and 2001, which
    // would otherwise open the retry dialog, is not acted on.
    backend.replyLast(replyOf({response(8, 0), response(9, 0), response(35, 2001, nullptr, "x")}));
    ObserverCenter::getInstance()->removeServerObserver(&restarter, 8);
    EXPECT_TRUE(log.seen.empty());
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_EQ(http()->liveCount(), 0u);
}

TEST_F(HttpToolTest, RefusedPostFailsOnTheNextFrameInsteadOfHanging) {
    ResponseLog log(ui, {35});
    backend.accept = false;
    http()->send(RequestId::ReqHeroLevelUp, nullptr, true);
    // Nothing is reported from inside send(). The failure is queued as a task, so the caller gets
    // control back before its observers are called.
    EXPECT_TRUE(log.seen.empty());
    engine::Director::getInstance()->getTaskQueue()->runPending();
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].rstCode, -1);
    // The refused post had already added its count to the loading circle, and the queued failure
    // takes it off again.
    EXPECT_EQ(ui.loading, 0);
    ASSERT_EQ(ui.dialogs.size(), 1u);
}

TEST_F(HttpToolTest, SideRoadPostsTheBareMessageAndHandsBackTheRawCompletion) {
    ASSERT_TRUE(http()->setServerAddr("10.0.0.5", 9118));
    pb::ReqSdkRegistLoginOrvo message;
    message.set_sid("sid-1");
    std::string received;
    // This overload takes a path instead of a request id and bypasses the request handling: no
    // envelope, no live entry, no loading circle and no retry dialog. What comes back is left to
    // the callback.
    http()->send("API/Login/Orvo/VerifyUserSid.aspx", &message,
                 [&](engine::HttpClient&, const engine::HttpResponse& r) { received = r.body; });

    ASSERT_EQ(backend.posts.size(), 1u);
    EXPECT_EQ(backend.posts[0].url, "http://10.0.0.5:9118/API/Login/Orvo/VerifyUserSid.aspx");
    std::string plain;
    // The body is the message alone, encrypted with the server key, so after decryption it parses
    // directly without an envelope around it.
    ASSERT_TRUE(Des(CipherSettings::serverKey()).tryDecrypt(backend.posts[0].body, Des::PADDING_PKCS7, plain));
    pb::ReqSdkRegistLoginOrvo back;
    ASSERT_TRUE(back.ParseFromString(plain));
    EXPECT_EQ(back.sid(), "sid-1");
    EXPECT_EQ(http()->liveCount(), 0u);
    EXPECT_EQ(ui.loading, 0);

    backend.replyRaw(0, "raw bytes");
    // The bytes arrive as they came, neither decrypted nor parsed, so text that is not a reply
    // list raises no dialog here.
    EXPECT_EQ(received, "raw bytes");
    EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(HttpToolTest, SideRoadRefusesAPathThatLeavesTheBaseAddress) {
    bool failed = false;
    // One path for each refused form: a leading slash, a step up with "..", a query, an absolute
    // URL and the empty path.
    for (const char* path : {"/etc/passwd", "../Pages/Server.aspx", "API/x?y=1", "http://elsewhere/", ""}) {
        // Set back each round, so that the failure of the previous path cannot pass for this one.
        failed = false;
        backend.accept = true;
        http()->send(path, nullptr, [&](engine::HttpClient&, const engine::HttpResponse& r) { failed = !r.succeeded; });
        // The recording backend takes any URL; the engine's client refuses the empty one.
        if (!backend.posts.empty()) {
            // A refused path is posted with an empty URL instead of being dropped, so the caller
            // still hears of the failure through its callback.
            EXPECT_EQ(backend.posts.back().url, "") << path;
            // The test completes the post by hand with a default response, which does not count as
            // succeeded.
            backend.posts.back().callback(*engine::HttpClient::getInstance(), engine::HttpResponse());
            backend.posts.clear();
        }
        EXPECT_TRUE(failed) << path;
    }
}

TEST_F(HttpToolTest, SecretsNeverReachTheLog) {
    // Created before the first send, so that the lines written while posting are captured too.
    engine::LogCapture capture;
    PlayerNetData* player = PlayerNetData::getInstance();
    player->m_Guid = "GUID-SECRET";
    player->m_Cookie = "COOKIE-SECRET";
    http()->send(RequestId::ReqNormalLogin, loginBody("ACCOUNT-SECRET", "PASSWORD-SECRET"), true);
    // From here the request goes through a transport failure, a resend, an unparsable reply, a
    // second resend and a code in the toast range, so the lines logged on each of these ways are
    // searched.
    backend.fail(0, 0);
    ui.pressOk();
    backend.replyRaw(1, "garbage that does not parse");
    ui.pressOk();
    backend.replyLast(replyOf({response(3, 1001, nullptr, "x")}));

    for (const std::string& line : capture.lines()) {
        for (const char* secret : {"GUID-SECRET", "COOKIE-SECRET", "ACCOUNT-SECRET", "PASSWORD-SECRET"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
        EXPECT_EQ(line.find(CipherSettings::serverKey()), std::string::npos) << line;
        // The posted body is searched for as well, because it holds the envelope with the identity
        // and the login data.
        EXPECT_EQ(line.find(backend.posts[0].body), std::string::npos) << line;
    }
}

} // namespace
} // namespace transporttest
