#pragma once
// Runs the development server in-process on a free loopback port and speaks to it as the client does:
// envelopes packed by the client's body table, enciphered with the client's Des under the shared cipher
// setting, posted with a plain HTTP client.

#include <memory>
#include <optional>
#include <string>

#include <httplib.h>

#include "devserver/core/DevServer.h"
#include "message.pb.h"

namespace pb = VevovOveDede::HttpMessage;

struct Reply {
    int httpStatus = 0; // 0 when the transfer failed
    bool parsed = false;
    pb::ResponseMsgList list;

    // The response of an id (the last one of that id), or null.
    const pb::ResponseMsg* find(int responseId) const;
    // The request's own response: the last of the list.
    const pb::ResponseMsg& own() const { return list.msgs(list.msgs_size() - 1); }
    int code() const { return list.msgs_size() ? own().rstcode() : -1; }
    // The ids in list order.
    std::vector<int> ids() const;

    template <typename T>
    std::optional<T> body(int responseId) const {
        const pb::ResponseMsg* m = find(responseId);
        T out;
        if (!m || !m->data().UnpackTo(&out)) return std::nullopt;
        return out;
    }
};

class DevServerHarness {
public:
    // Options for a test server: free port, the sample data, fast password hashing, fixed draws.
    static devserver::DevServerOptions testOptions();

    explicit DevServerHarness(devserver::DevServerOptions options = testOptions());
    ~DevServerHarness();

    devserver::DevServer& server() { return *server_; }
    bool started() const { return started_; }
    // Stops the server and starts a new one with the same options (the same database).
    bool restart();

    // The identity the next envelopes carry.
    std::string guid;
    int serverId = 0;
    std::string cookie;

    Reply send(int requestId, const google::protobuf::Message* body = nullptr);
    Reply send(int requestId, const google::protobuf::Message& body) { return send(requestId, &body); }
    // Posts raw bytes to a path.
    Reply postRaw(const std::string& path, const std::string& body);
    httplib::Result get(const std::string& path);

    // Guest login and entry to server 1; true when both succeeded.
    bool enterAsGuest(const std::string& imei = "imei-test");
    // The current state part the fetch request of that id returns.
    template <typename T>
    T fetch(int requestId) {
        return send(requestId).body<T>(requestId).value_or(T());
    }
    int64_t currency(int type);
    int power(int type);

    std::string encipher(const std::string& bytes) const;

private:
    devserver::DevServerOptions options_;
    std::unique_ptr<devserver::DevServer> server_;
    bool started_ = false;
};
