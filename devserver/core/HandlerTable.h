#pragma once
// The request dispatch: request id to handler, with what the request needs to be served and which state
// parts the handler's own reply already tells the client about (those get no refresh response).

#include <functional>
#include <initializer_list>
#include <map>
#include <set>

#include "devserver/core/RequestContext.h"

namespace devserver {

enum class Access {
    Open, // before login: no identity checked
    Account, // the envelope's guid must name an account (and serverId a server, for request 5)
    Session, // guid, serverId and cookie must name the player who entered that server
};

struct HandlerEntry {
    Access access = Access::Session;
    std::set<int> covers;
    std::function<void(RequestContext&)> run;
    // The other player whose stored state the request changes (0 for none), read from the envelope before
    // the handler runs so that the request holds both players.
    std::function<int(const VevovOveDede::HttpMessage::RequestMsg&)> otherPlayer;
};

class HandlerTable {
public:
    void add(int requestId, Access access, std::initializer_list<int> covers, std::function<void(RequestContext&)> run);
    // Names the other player a registered request changes besides its sender.
    void changesOtherPlayer(int requestId, std::function<int(const VevovOveDede::HttpMessage::RequestMsg&)> who);
    const HandlerEntry* find(int requestId) const;
    const std::map<int, HandlerEntry>& entries() const { return entries_; }

private:
    std::map<int, HandlerEntry> entries_;
};

} // namespace devserver
