/*
 * Runs a DevServer inside the test process and talks to it over loopback HTTP as a game client
 * would. A request goes through send, which wraps the body in an envelope with the current guid,
 * serverId and cookie, enciphers the serialized bytes and hands them to postRaw; the answer is
 * parsed as plain protobuf into a Reply. Those three fields are the session shared by later calls,
 * and enterAsGuest fills them, so it comes before requests made as a player.
 */
#include "DevServerHarness.h"
#include "support/TestServerOptions.h"

#include "Classes/Net/Cipher/CipherSettings.h"
#include "Classes/Net/Cipher/Des.h"
#include "Classes/Proto/MessageBodies.h"

// The scan runs to the end, so the last message wins when an id occurs twice; null means none
// matched. The pointer leads into this Reply's list and must not outlive it.
const pb::ResponseMsg* Reply::find(int responseId) const {
    const pb::ResponseMsg* found = nullptr;
    for (const auto& m : list.msgs()) {
        if (m.responseid() == responseId) found = &m;
    }
    return found;
}

std::vector<int> Reply::ids() const {
    std::vector<int> ids;
    for (const auto& m : list.msgs()) ids.push_back(m.responseid());
    return ids;
}

devserver::DevServerOptions DevServerHarness::testOptions() { return enginetest::testServerOptions(); }

DevServerHarness::DevServerHarness(devserver::DevServerOptions options) : options_(std::move(options)) {
    server_ = std::make_unique<devserver::DevServer>(options_);
    started_ = server_->start();
}

DevServerHarness::~DevServerHarness() { server_->stop(); }

bool DevServerHarness::restart() {
    // Stopped explicitly because the assignment below constructs the new server before it destroys
    // the old one. The session fields are untouched, so later sends carry the same guid and
    // cookie.
    server_->stop();
    server_ = std::make_unique<devserver::DevServer>(options_);
    started_ = server_->start();
    return started_;
}

std::string DevServerHarness::encipher(const std::string& bytes) const {
    return Des(CipherSettings::serverKey()).desEncrypt(bytes, Des::PADDING_PKCS7);
}

Reply DevServerHarness::postRaw(const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", server_->port());
    client.set_read_timeout(10, 0);
    Reply reply;
    auto res = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    // Without an HTTP response, the Reply keeps its initial status and parsed values.
    if (!res) return reply;
    reply.httpStatus = res->status;
    reply.parsed = reply.list.ParseFromString(res->body);
    return reply;
}

httplib::Result DevServerHarness::get(const std::string& path) {
    httplib::Client client("127.0.0.1", server_->port());
    return client.Get(path.c_str());
}

Reply DevServerHarness::send(int requestId, const google::protobuf::Message* body) {
    pb::RequestMsg envelope;
    envelope.set_requstid(static_cast<pb::RequestId>(requestId));
    envelope.set_guid(guid);
    envelope.set_serverid(serverId);
    envelope.set_cookie(cookie);
    if (body && !MessageBodies::packRequestBody(requestId, *body, envelope.mutable_data())) {
        // A body of another class, packed anyway: what a confused client would send.
        envelope.mutable_data()->PackFrom(*body);
    }
    return postRaw(devserver::DevServer::kProtocolPath, encipher(envelope.SerializeAsString()));
}

bool DevServerHarness::enterAsGuest(const std::string& imei) {
    pb::ReqFastRegisterLoginData login;
    login.set_imei(imei);
    login.set_channel("10000000");
    auto guest = send(1, login).body<pb::OnReqFastRegisterLoginData>(1);
    if (!guest) return false;
    // Stored before the next send, which reads guid and serverId from these fields.
    guid = guest->guid();
    serverId = 1;
    auto entered = send(5).body<pb::OnReqEnterServerData>(5);
    if (!entered) return false;
    cookie = entered->cookie();
    return !cookie.empty();
}

int64_t DevServerHarness::currency(int type) {
    const auto all = fetch<pb::OnReqGetUserCurrencyData>(8);
    for (const auto& c : all.currencies()) {
        if (c.type() == type) return c.count();
    }
    // Tells a missing type from a balance of 0.
    return -1;
}

int DevServerHarness::power(int type) {
    const auto all = fetch<pb::OnReqGetUserPowerData>(9);
    for (const auto& p : all.powers()) {
        if (p.type() == type) return p.count();
    }
    return -1;
}
