#pragma once
// One HTTP request as the game hands it to the HTTP client.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
struct HttpResponse;

enum class HttpMethod { Get, Post };

struct HttpRequest {
    // Runs on the main thread, from the task queue the client delivers to.
    using Callback = std::function<void(HttpClient& client, const HttpResponse& response)>;

    std::string url; // "http://host:port/path" or https; other schemes are refused
    HttpMethod method = HttpMethod::Get;
    std::vector<std::string> headers; // whole header lines, "Name: value"
    // Bytes, sent as they are with POST; labelled application/octet-stream
    // unless the headers give a Content-Type.
    std::string body;
    std::string tag; // handed back in the response
    // Unset: the client's settings (10 s each unless changed). The read
    // time-out ends a transfer that receives nothing for that long; whole
    // seconds, rounded up.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> readTimeout;
    Callback callback;
};

} // namespace engine
