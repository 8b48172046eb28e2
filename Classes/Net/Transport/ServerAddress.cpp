/*
 * Checks a host and port and builds the base address from them, with the host given by the caller
 * or chosen by server mode. isValidHost sorts a host into IPv4, DNS name or IPv6, and baseUrl adds
 * scheme, brackets and port only once it has passed. A refused value yields no address rather than
 * a corrected one, but a refused environment host falls back to loopback.
 */
#include "Classes/Net/Transport/ServerAddress.h"

#include "engine/base/Log.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstdlib>

namespace {

// The cast matters: a byte above 127 may be a negative char, which isalnum must not be given.
bool isLabelChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; }

bool isDnsName(std::string_view host) {
    if (host.empty() || host.size() > 253) {
        return false;
    }
    if (host.back() == '.') {
        host.remove_suffix(1); // the root label
    }
    size_t start = 0;
    // The bound includes host.size() so that an empty last label is seen: "a.." loses one dot
    // above, the second round starts at 2, equal to the size, and the empty label is refused.
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string_view::npos) {
            end = host.size();
        }
        const std::string_view label = host.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
            return false;
        }
        for (char c : label) {
            if (!isLabelChar(c)) {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

bool isIpAddress(std::string_view host, int family) {
    if (host.size() > 45) {
        return false;
    }
    // inet_pton needs a terminated string, which a view does not promise.
    const std::string text(host);
    unsigned char buffer[16];
    return inet_pton(family, text.c_str(), buffer) == 1;
}

// What may appear in a log line about a refused host.
std::string printable(std::string_view host) {
    std::string out;
    for (char c : host.substr(0, 64)) {
        out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    }
    return out;
}

} // namespace

bool ServerAddress::isValidHost(std::string_view host) {
    if (host.find_first_not_of("0123456789.") == std::string_view::npos) {
        // All digits and dots is never a name: it must be a whole IPv4 address.
        return isIpAddress(host, AF_INET);
    }
    return isDnsName(host) || isIpAddress(host, AF_INET6);
}

bool ServerAddress::isValidPort(int port) { return port >= 1 && port <= 65535; }

std::optional<std::string> ServerAddress::baseUrl(std::string_view host, int port, Scheme scheme) {
    if (!isValidHost(host)) {
        engine::logError("server address refused: host \"%s\" is not a host name or address", printable(host).c_str());
        return std::nullopt;
    }
    if (!isValidPort(port)) {
        engine::logError("server address refused: port %d is outside 1 to 65535", port);
        return std::nullopt;
    }
    const bool v6 = host.find(':') != std::string_view::npos;
    std::string url = scheme == Scheme::Https ? "https://" : "http://";
    url += v6 ? "[" + std::string(host) + "]" : std::string(host);
    url += ":" + std::to_string(port) + "/";
    return url;
}

std::optional<std::string> ServerAddress::defaultHost(int serverMode) {
    const char* variable = nullptr;
    switch (serverMode) {
        case 1: variable = "QM_RELEASE_SERVER_HOST"; break;
        case 2: variable = "QM_TEST_SERVER_HOST"; break;
        case 3: variable = "QM_DEV_SERVER_HOST"; break;
        default: return std::nullopt;
    }
    // The default case has returned, so variable is set here. An unset variable falls through to
    // loopback without a log line.
    if (const char* value = std::getenv(variable)) {
        if (isValidHost(value)) {
            return std::string(value);
        }
        engine::logError("%s is not a host name or address; the loopback address is used", variable);
    }
    return std::string("127.0.0.1");
}

std::string ServerAddress::defaultBaseUrl(int serverMode) {
    const std::optional<std::string> host = defaultHost(serverMode);
    if (!host) {
        return {};
    }
    return baseUrl(*host, kDefaultPort).value_or(std::string());
}
