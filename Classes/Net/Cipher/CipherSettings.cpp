/*
 * Resolves the request cipher's key at each call instead of caching the outcome. An explicitly set
 * key lives in one mutex-guarded state shared by the whole process; loadFromFile ends in
 * setServerKey, so both ways in pass the same check. Constant::SERVER_KEY forwards to serverKey,
 * and resetInstance is registered with the singletons so their reset clears the explicit key.
 */
#include "Classes/Net/Cipher/CipherSettings.h"

#include "Classes/Net/Cipher/Des.h"
#include "engine/base/Log.h"
#include "Classes/Data/QMSingletons.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>

namespace {

// The one place the development key is written. Deployments replace it
// through the settings file or the environment.
constexpr std::string_view kDevelopmentKey = "4D51A7C3E9F20B6815D7C4A93E6F0B2819A5C7D3E1F46B80";

struct State {
    std::mutex mutex;
    std::optional<std::string> explicitKey;
};

// A local static is built on first use, so it is ready even for a call made while other globals
// are still being set up, and its construction is thread-safe.
State& state() {
    static State s;
    return s;
}

bool acceptable(std::string_view key, const char* source) {
    // A checkKey result of 3 means refused. Only the source and the length go into the log.
    if (Des::checkKey(key) != 3) {
        return true;
    }
    engine::logError("cipher key from %s is not 32 or 48 hex digits (%zu characters); ignored", source, key.size());
    return false;
}

// Also strips "\r", so files with Windows line ends work. The result is a view into the argument
// and is valid only as long as that text lives.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

} // namespace

std::string CipherSettings::serverKey() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.explicitKey) {
        // Returns a copy made under the lock, so a later setServerKey cannot change the string a
        // caller holds.
        return *s.explicitKey;
    }
    if (const char* fromEnvironment = std::getenv(ENVIRONMENT_VARIABLE)) {
        if (acceptable(fromEnvironment, ENVIRONMENT_VARIABLE)) {
            return fromEnvironment;
        }
    }
    return std::string(kDevelopmentKey);
}

bool CipherSettings::setServerKey(std::string_view key) {
    // Checked before the state is touched, so a refused key leaves an earlier one in force.
    if (!acceptable(key, "the settings")) {
        return false;
    }
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Stores its own copy because the view may point into a short-lived buffer, such as the line
    // read in loadFromFile.
    s.explicitKey = std::string(key);
    return true;
}

bool CipherSettings::loadFromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        engine::logError("can not read settings file %s", path.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == '#') {
            continue;
        }
        const auto equals = text.find('=');
        if (equals != std::string_view::npos && trimmed(text.substr(0, equals)) == SETTING_NAME) {
            // The first line with the name decides, even if its value is refused; later ones are
            // not read. The split is at the first "=", and lines without one are skipped.
            return setServerKey(trimmed(text.substr(equals + 1)));
        }
    }
    engine::logError("settings file %s has no %s", path.c_str(), SETTING_NAME);
    return false;
}

std::string CipherSettings::developmentKey() { return std::string(kDevelopmentKey); }

void CipherSettings::resetInstance() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.explicitKey.reset();
}

std::string Constant::SERVER_KEY() { return CipherSettings::serverKey(); }

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"CipherSettings", QMSingletons::kNetTransport,
                                                     &CipherSettings::resetInstance};
