#pragma once
// What a finished HTTP request hands to its callback.

#include <string>

namespace engine {

struct HttpResponse {
    // True only when the transfer completed and the status is 2xx: a 404 or
    // 500 page is a failure to the game, not a reply to parse.
    bool succeeded = false;
    long statusCode = 0; // the HTTP status; 0 when no response came (refused, time-out)
    std::string body; // bytes as received
    std::string errorText; // why it failed; empty on success
    std::string tag; // the request's tag
};

} // namespace engine
