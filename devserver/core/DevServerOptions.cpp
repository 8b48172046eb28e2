/*
 * Turns the command line into a DevServerOptions, reading the arguments from left to right. An
 * option that takes a value pulls the next argument through a shared helper, and numbers must be
 * well formed. The first problem ends the parse with a message in error. Fields set before it keep
 * their new values, so a caller must drop the result when parse returns false. A repeated plain
 * option overrides the earlier one, while announcements and faults add up.
 */
#include "devserver/core/DevServerOptions.h"

#include <charconv>
#include <cstring>

namespace devserver {

namespace {

// Accepts the text only if the whole of it is a number that fits T: 9118 passes, while 9118x, an
// empty text and a value too large for T fail.
template <typename T>
bool toNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && ptr != text;
}

} // namespace

const char* DevServerOptions::usage() {
    return "usage: qm_devserver [options]\n"
           "  --port N             port to listen on (default 9118; 0 picks a free one)\n"
           "  --host ADDR          address to listen on (default 127.0.0.1)\n"
           "  --public-host NAME   host the server reports to clients (default: the listen address)\n"
           "  --db PATH            SQLite database file (default: in memory)\n"
           "  --data DIR           folder of the SD_*.json tables (default assets/data)\n"
           "  --cipher-key HEX     request cipher key, 32 or 48 hex digits (default: the client's setting)\n"
           "  --publisher-secret S secret of the development publisher (default: environment or development value)\n"
           "  --password-iterations N  PBKDF2 iterations for new passwords (default 100000)\n"
           "  --seed N             seed of the server's draws (default: random)\n"
           "  --announcement T|C   an announcement with title T and content C (repeatable)\n"
           "  --gift-code C=JSON   a gift code and its rewards, [{\"mainType\":5,\"subType\":2,\"count\":10}]\n"
           "  --fault SPEC         TARGET:KIND[:ARG][xCOUNT], e.g. 24:code:2001, all:delay:300, archive:drop\n"
           "  --quiet | --verbose  fewer or more log lines\n";
}

bool DevServerOptions::parse(int argc, const char* const* argv, DevServerOptions& out, std::string& error, bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        // Steps i past the value, so the loop does not read it as an option. Whatever follows is
        // taken as it stands: --db --quiet sets the database path to --quiet.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = "missing value after " + name;
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (name == "--help" || name == "-h") {
            // Returns at once, so later arguments are not checked; an error before --help still
            // wins.
            help = true;
            return true;
        } else if (name == "--quiet") {
            out.quiet = true;
        } else if (name == "--verbose") {
            out.verbose = true;
        } else if (name == "--port") {
            if (!value(v)) return false;
            // The number is stored before its range is checked, so 70000 is refused but remains in
            // out.port.
            if (!toNumber(v, out.port) || out.port < 0 || out.port > 65535) {
                error = std::string("bad port: ") + v;
                return false;
            }
        } else if (name == "--host") {
            if (!value(v)) return false;
            out.host = v;
        } else if (name == "--public-host") {
            if (!value(v)) return false;
            out.publicHost = v;
        } else if (name == "--db") {
            if (!value(v)) return false;
            out.dbPath = v;
        } else if (name == "--data") {
            if (!value(v)) return false;
            out.dataDir = v;
        } else if (name == "--cipher-key") {
            if (!value(v)) return false;
            out.cipherKey = v;
        } else if (name == "--publisher-secret") {
            if (!value(v)) return false;
            out.publisherSecret = v;
        } else if (name == "--password-iterations") {
            if (!value(v)) return false;
            if (!toNumber(v, out.passwordIterations) || out.passwordIterations < 1) {
                error = std::string("bad iteration count: ") + v;
                return false;
            }
        } else if (name == "--seed") {
            if (!value(v)) return false;
            // The seed is unsigned, so a minus sign is refused.
            if (!toNumber(v, out.seed)) {
                error = std::string("bad seed: ") + v;
                return false;
            }
        } else if (name == "--announcement") {
            if (!value(v)) return false;
            std::string text = v;
            size_t bar = text.find('|');
            // Only the first bar splits: A|B|C gives title A and content B|C. Without a bar the
            // whole text is the title and the content is empty.
            out.announcements.emplace_back(text.substr(0, bar), bar == std::string::npos ? "" : text.substr(bar + 1));
        } else if (name == "--gift-code") {
            if (!value(v)) return false;
            std::string text = v;
            size_t eq = text.find('=');
            // The code before the first equals sign must not be empty. The rewards after it are
            // not parsed here, and giving a code that is already in the map replaces its rewards.
            if (eq == std::string::npos || eq == 0) {
                error = "bad gift code: " + text;
                return false;
            }
            out.giftCodes[text.substr(0, eq)] = text.substr(eq + 1);
        } else if (name == "--fault") {
            if (!value(v)) return false;
            int target = 0;
            Fault fault;
            if (!FaultInjector::parse(v, target, fault)) {
                error = std::string("bad fault: ") + v;
                return false;
            }
            out.faults.emplace_back(target, fault);
        } else {
            error = "unknown option: " + name;
            return false;
        }
    }
    return true;
}

} // namespace devserver
