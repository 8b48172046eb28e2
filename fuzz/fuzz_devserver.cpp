// The dev server's request handling in-process, as a hostile client would
// reach it: the raw body through the request codec, and the deciphered
// envelope (the input as a RequestMsg) through identity checks, handlers,
// storage and the reply's refresh responses. An odd first byte sends the
// envelope as a player who logged in and entered server 1, so the handlers
// behind the identity check are reached too. Each input starts from a fresh
// database.

#include "FuzzSupport.h"

#include "Classes/Net/Cipher/CipherSettings.h"
#include "Classes/Proto/MessageBodies.h"
#include "devserver/core/GameData.h"
#include "devserver/core/GameService.h"
#include "devserver/core/PlayerStore.h"
#include "devserver/core/RequestCodec.h"
#include "message.pb.h"

#include <cstdlib>

namespace pb = VevovOveDede::HttpMessage;

namespace {

devserver::DevServerOptions& options() {
    static devserver::DevServerOptions o = [] {
        devserver::DevServerOptions x;
        x.dataDir = QM_ASSETS_DIR "/data";
        x.passwordIterations = 1;
        x.seed = 5;
        x.quiet = true;
        return x;
    }();
    return o;
}

const devserver::GameData& gameData() {
    static const devserver::GameData* data = [] {
        auto* d = new devserver::GameData();
        d->load(options().dataDir);
        return d;
    }();
    return *data;
}

pb::RequestMsg envelope(int id, const google::protobuf::Message* body) {
    pb::RequestMsg request;
    request.set_requstid(static_cast<pb::RequestId>(id));
    if (body) MessageBodies::packRequestBody(id, *body, request.mutable_data());
    return request;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    gameData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const devserver::RequestCodec codec(CipherSettings::developmentKey());
    const std::string_view rest = fuzzsupport::asText(data + 1, size - 1);

    pb::RequestMsg decoded;
    std::string why;
    (void)codec.decode(rest, decoded, why);

    pb::RequestMsg request;
    if (!request.ParseFromArray(rest.data(), static_cast<int>(rest.size()))) return 0;

    devserver::PlayerStore store;
    if (!store.open(":memory:")) std::abort();
    devserver::GameService game(options(), gameData(), store);
    if (data[0] & 1) {
        pb::ReqFastRegisterLoginData login;
        login.set_imei("fuzz");
        login.set_channel("10000000");
        auto reply = game.handle(envelope(1, &login));
        pb::OnReqFastRegisterLoginData guest;
        if (reply.msgs_size() == 0 || !reply.msgs(reply.msgs_size() - 1).data().UnpackTo(&guest)) std::abort();
        pb::RequestMsg enter = envelope(5, nullptr);
        enter.set_guid(guest.guid());
        enter.set_serverid(1);
        reply = game.handle(enter);
        pb::OnReqEnterServerData entered;
        if (reply.msgs_size() == 0 || !reply.msgs(reply.msgs_size() - 1).data().UnpackTo(&entered)) std::abort();
        request.set_guid(guest.guid());
        request.set_serverid(1);
        request.set_cookie(entered.cookie());
    }
    const pb::ResponseMsgList reply = game.handle(request);
    (void)reply.SerializeAsString();
    // The same request again: handlers must hold on a second run over the state the first left.
    (void)game.handle(request);
    return 0;
}
