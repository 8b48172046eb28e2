#pragma once
// The request cipher's key, a setting that must match the game server's.
//
// Where it comes from, first match wins:
//   1. setServerKey(), which the host calls with the value of its settings
//      file (loadFromFile reads such a file) and tests and the dev server call
//      directly;
//   2. the environment variable QM_SERVER_KEY;
//   3. the development key, shared by the dev server and the tests.
// A value that is not 32 or 48 hex digits is refused with a logged error and
// the next source is used. The key itself is never logged.

#include <string>
#include <string_view>

class CipherSettings {
public:
    static constexpr const char* ENVIRONMENT_VARIABLE = "QM_SERVER_KEY";
    // The name of the key's line in a settings file.
    static constexpr const char* SETTING_NAME = "SERVER_KEY";

    static std::string serverKey();

    // False, and nothing changed, when key is not 32 or 48 hex digits.
    static bool setServerKey(std::string_view key);

    // Reads a settings file of "name=value" lines ("#" starts a comment line,
    // spaces around name and value are ignored) and sets the key from its
    // SERVER_KEY line. False when the file cannot be read, has no such line or
    // its value is refused.
    static bool loadFromFile(const std::string& path);

    // The development key, the last resort above.
    static std::string developmentKey();

    // Forgets setServerKey; the environment is read afresh on the next call.
    static void resetInstance();
};

namespace Constant {

// The request cipher's key as CipherSettings resolves it.
std::string SERVER_KEY();

} // namespace Constant
