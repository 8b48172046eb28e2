#pragma once
// Base addresses of the game server: the defaults chosen by the build setting
// Constant::_SERVER and the check that every address passes before the
// transport uses it. The address comes from a server reply (request 65), so
// only a host name or an IP address with a port from 1 to 65535 is taken:
// nothing that could add a path, a query, user info or another scheme.

#include <optional>
#include <string>
#include <string_view>

namespace Constant {

// Which server the transport starts with: 1 release, 2 test, 3 developer.
#ifdef QM_SERVER_MODE
inline constexpr int _SERVER = QM_SERVER_MODE;
#else
inline constexpr int _SERVER = 1;
#endif

} // namespace Constant

class ServerAddress {
public:
    static constexpr int kDefaultPort = 9118;

    enum class Scheme { Http, Https };

    // A DNS name (letters, digits and hyphens in dot-separated labels of at
    // most 63 characters, 253 in all), an IPv4 address or an IPv6 address.
    static bool isValidHost(std::string_view host);
    static bool isValidPort(int port);

    // "http://host:port/" (IPv6 hosts in brackets); none when the host or the
    // port is refused (logged, the host itself is not written to the log
    // unless it is printable and short).
    static std::optional<std::string> baseUrl(std::string_view host, int port, Scheme scheme = Scheme::Http);

    // The host of a server mode's default address: the environment variable
    // QM_RELEASE_SERVER_HOST, QM_TEST_SERVER_HOST or QM_DEV_SERVER_HOST when
    // it holds a valid host, else the loopback address. None for another mode.
    static std::optional<std::string> defaultHost(int serverMode);
    // The base address the transport starts with for a server mode, on the
    // default port; empty for a mode that names no server.
    static std::string defaultBaseUrl(int serverMode);
};
