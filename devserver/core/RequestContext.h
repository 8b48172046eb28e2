#pragma once
// One request while its handler runs: the envelope, the world, the player (from request 5 on) and the
// response being built. A handler reads its body with body<T>(), fills reply<T>() and calls fail() to
// answer with an error code, in which case nothing it changed is kept.

#include <memory>
#include <string>

#include "Classes/Proto/MessageBodies.h"
#include "devserver/core/PlayerSession.h"
#include "devserver/core/ResultCodes.h"
#include "devserver/core/ServerWorld.h"
#include "message.pb.h"

namespace devserver {

class RequestContext {
public:
    RequestContext(const VevovOveDede::HttpMessage::RequestMsg& request, ServerWorld& world, PlayerSession* session)
        : request(request), world(world), session(session) {}

    const VevovOveDede::HttpMessage::RequestMsg& request;
    ServerWorld& world;
    PlayerSession* session;

    int requestId() const { return static_cast<int>(request.requstid()); }
    PlayerSession& player() { return *session; }
    PlayerState& state() { return session->state; }
    const GameData& data() const { return world.data; }

    // The request body as its class, or null (and the request failed with kBadBody) when it is missing,
    // of another type or does not parse.
    template <typename T>
    const T* body() {
        // A request that needs a body must carry one; an absent one is not read as all defaults.
        if (!body_ && request.has_data()) body_ = MessageBodies::unpackRequestBody(requestId(), request.data());
        const T* typed = dynamic_cast<const T*>(body_.get());
        if (!typed) fail(ResultCode::kBadBody, "请求数据有误。");
        return typed;
    }

    // The response body, created on first use.
    template <typename T>
    T& reply() {
        if (!reply_) reply_ = std::make_unique<T>();
        return static_cast<T&>(*reply_);
    }
    // The response body as a copy of a message (a state part for the fetch requests).
    void replyCopy(const google::protobuf::Message& body) {
        reply_.reset(body.New());
        reply_->CopyFrom(body);
    }
    const google::protobuf::Message* replyBody() const { return reply_.get(); }

    // The battle the player starts now; a later result is accepted only for it (one at a time).
    void beginBattle(const std::string& key) {
        session->row.pending = key;
        world.store.setPending(session->row.userId, key);
    }
    // Takes the started battle when it is the one named; false (and the request failed) otherwise.
    bool endBattle(const std::string& key) {
        if (session->row.pending != key) {
            fail(ResultCode::kNotAllowed, "没有进行中的战斗。");
            return false;
        }
        session->row.pending.clear();
        world.store.setPending(session->row.userId, "");
        return true;
    }

    // Answers with an error code; the first failure wins.
    void fail(int code, std::string message) {
        if (code_ != 0) return;
        code_ = code;
        message_ = std::move(message);
    }
    bool failed() const { return code_ != 0; }
    int code() const { return code_; }
    const std::string& message() const { return message_; }

private:
    std::unique_ptr<google::protobuf::Message> body_;
    std::unique_ptr<google::protobuf::Message> reply_;
    int code_ = 0;
    std::string message_;
};

} // namespace devserver
