/*
 * Stands in for network, screen and device clock so that a test can walk a request from post to
 * answer by hand. The backend stores each request with its callback, and replies and failures both
 * end in complete, which runs that callback on the test's own stack. The UI double works alike:
 * showDialog stores the callbacks and the press methods run them. The fixture resets the
 * singletons before it plugs the doubles in, and resets them again before the doubles are
 * destroyed.
 */
#include "TransportTestKit.h"

#include "support/ProcessState.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/Cipher/CipherSettings.h"
#include "Classes/Net/Cipher/Des.h"
#include "Classes/Net/Logic/QMCardLogic.h"
#include "Classes/Net/Logic/QMGameLogic.h"
#include "Classes/Net/Logic/QMPvpLogic.h"
#include "Classes/Net/Logic/QMQuestLogic.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/Logic/QMShopLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Net/State/QMTimeManager.h"
#include "Classes/Net/State/RankNetData.h"
#include "Classes/Data/QMDataManager.h"
#include "engine/app/Director.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Scene.h"

namespace transporttest {

bool RecordingBackend::send(engine::HttpRequest request) {
    // A refused request leaves no trace in posts, and its callback is not run.
    if (!accept) {
        return false;
    }
    posts.push_back(std::move(request));
    return true;
}

void RecordingBackend::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read) {
    connectTimeout = connect;
    readTimeout = read;
}

std::optional<pb::RequestMsg> RecordingBackend::envelope(size_t i) const {
    std::string plain;
    // The bounds test comes first, so a missing post gives no envelope instead of a read past the
    // end. The body is deciphered with the same server key setting the sender uses, then parsed
    // below.
    if (i >= posts.size() || !Des(CipherSettings::serverKey()).tryDecrypt(posts[i].body, Des::PADDING_PKCS7, plain)) {
        return std::nullopt;
    }
    pb::RequestMsg out;
    if (!out.ParseFromString(plain)) {
        return std::nullopt;
    }
    return out;
}

std::vector<int> RecordingBackend::postedIds() const {
    std::vector<int> ids;
    for (size_t i = 0; i < posts.size(); ++i) {
        const auto e = envelope(i);
        // An unreadable post still takes a place, so positions match those in posts: three posts
        // with a bad second one give {id, -1, id}.
        ids.push_back(e ? static_cast<int>(e->requstid()) : -1);
    }
    return ids;
}

void RecordingBackend::complete(size_t i, const engine::HttpResponse& response) {
    // replyLast with no posts wraps its index round to the largest size_t and is stopped here. A
    // failed assertion leaves only this function; the calling test goes on.
    ASSERT_LT(i, posts.size());
    ASSERT_TRUE(posts[i].callback) << "post " << i << " was already completed";
    // The callback holds the request; drop it once it has run, as the client does.
    auto callback = std::move(posts[i].callback);
    // A moved-from function has no guaranteed state, so it is emptied explicitly; the check above
    // relies on that to catch a second completion. The callback runs from the local copy because
    // it may post again and make the vector reallocate.
    posts[i].callback = nullptr;
    callback(client_, response);
}

void RecordingBackend::reply(size_t i, const pb::ResponseMsgList& list) { replyRaw(i, list.SerializeAsString()); }

// The body is passed on as given with status 200, so a test can feed in bytes that are no valid
// reply.
void RecordingBackend::replyRaw(size_t i, const std::string& body) {
    engine::HttpResponse r;
    r.succeeded = true;
    r.statusCode = 200;
    r.body = body;
    complete(i, r);
}

void RecordingBackend::fail(size_t i, long statusCode) {
    engine::HttpResponse r;
    r.statusCode = statusCode;
    r.errorText = "recorded failure";
    complete(i, r);
}

void RecordingUi::addLoading() {
    ++loading;
    ++loadingAdds;
}

void RecordingUi::removeLoading() {
    // The balance may fall below zero: one add and two removals leave -1, which exposes an
    // unmatched removal.
    --loading;
    ++loadingRemoves;
}

void RecordingUi::showToast(const std::string& text) { toasts.push_back(text); }

bool RecordingUi::showDialog(DialogKind kind, const std::string& text, std::function<void()> onOk,
                             std::function<void()> onCancel) {
    if (failDialogs) {
        return false;
    }
    // The dialog must be recorded as open before the immediate answer below, because the press
    // methods look for their target in this list.
    dialogs.push_back({kind, text, std::move(onOk), std::move(onCancel), true});
    if (answerAtOnceWithOk) {
        *answerAtOnceWithOk ? pressOk() : pressCancel();
    }
    return true;
}

int RecordingUi::openDialogs() const {
    int open = 0;
    for (const Dialog& d : dialogs) {
        open += d.open ? 1 : 0;
    }
    return open;
}

void RecordingUi::pressOk() {
    // The search runs from the newest dialog back. With two open, the first press answers the
    // second dialog and the next press the first.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        if (it->open) {
            // Closing comes before the callback, so a press made inside the callback can't answer
            // the same dialog again.
            it->open = false;
            auto callback = it->onOk; // the vector may grow while it runs
            if (callback) {
                callback();
            }
            return;
        }
    }
    ADD_FAILURE() << "no open dialog";
}

void RecordingUi::pressCancel() {
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        if (it->open) {
            it->open = false;
            // Copied for the same reason as in pressOk, and the iterator isn't used after the
            // call, since a new dialog may invalidate it.
            auto callback = it->onCancel;
            if (callback) {
                callback();
            }
            return;
        }
    }
    ADD_FAILURE() << "no open dialog";
}

pb::ResponseMsg response(int responseId, int code, const google::protobuf::Message* body, const std::string& message,
                         int timeStamp) {
    pb::ResponseMsg r;
    r.set_responseid(static_cast<ResponseId>(responseId));
    r.set_rstcode(code);
    r.set_rstmessage(message);
    r.set_timestamp(timeStamp);
    // Without a body the data field stays unset, so has_data is false on the receiving side.
    if (body) {
        r.mutable_data()->PackFrom(*body);
    }
    return r;
}

pb::ResponseMsgList replyOf(std::initializer_list<pb::ResponseMsg> responses) {
    pb::ResponseMsgList list;
    for (const pb::ResponseMsg& r : responses) {
        *list.add_msgs() = r;
    }
    return list;
}

void TransportTest::resetSingletons() { enginetest::resetProcessState(); }

void TransportTest::SetUp() {
    // The reset has to come first: done later, it would discard the instance that holds the
    // doubles.
    resetSingletons();
    // The clock reads the member at each call, so a test moves time by assigning deviceNow. The
    // lambda captures the fixture, which is why TearDown replaces it.
    PlayerNetDataHelper::setDeviceClock([this] { return deviceNow; });
    http()->setBackend(&backend);
    http()->setUi(&ui);
    QMUIManager::registerScreen(QMUIManager::Screen::Login, [this] {
        ++loginScenesBuilt;
        auto* scene = engine::Scene::create();
        scene->setName("LoginScene");
        return scene;
    });
}

void TransportTest::TearDown() {
    // The registered screen builder captures the fixture too and has to go before the fixture
    // does.
    QMUIManager::clearRegistrations();
    QMUIManager::resetInstance();
    resetSingletons();
    PlayerNetDataHelper::setDeviceClock({});
}

} // namespace transporttest
