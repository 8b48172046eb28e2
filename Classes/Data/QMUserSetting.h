#pragma once
// The account the player last logged in with and that account's four toggles,
// kept in the engine's key-value store.
//
// Keys: "loginAccount", "loginPassword" (sealed by the protected store, never
// plain text) and "autoBattle", "pvpAutoBattle", "music", "sound", each
// followed by the account unchanged ("autoBattle" alone for the empty one).
//
// The toggle setters write under the keys built by the latest load or save;
// setAccount does not rebuild them. Callers that switch accounts follow with
// load (take over the new account's toggles) or save (carry the current ones
// over to it).
//
// Older builds stored the password as plain text. load takes such a value as
// the password and seals it in place at once, so the plain text does not stay
// on the device. A sealed value that no longer opens (a lost key file) gives
// an empty password: the player types it again.
//
// Main thread only.
#include <memory>
#include <string>

class QMUserSetting {
public:
    static QMUserSetting* getInstance();
    // Drops the singleton; the next getInstance starts from the defaults. For tests.
    static void resetInstance();

    void load();
    void save();

    void setAutoBattle(bool on);
    void setPvpAutoBattle(bool on);
    void setMusicOn(bool on);
    void setSoundOn(bool on);
    void setAccount(std::string value);
    void setPassword(std::string value);

    bool autoBattle = false;
    bool pvpAutoBattle = false;
    bool musicOn = true;
    bool soundOn = true;
    std::string account;
    // Always the plain password, for the login request.
    std::string password;
    std::string autoBattleKey;
    std::string pvpAutoBattleKey;
    std::string musicKey;
    std::string soundKey;

private:
    QMUserSetting() = default;
    friend struct std::default_delete<QMUserSetting>;

    void buildKeys();
    std::string readPassword();
    void writePassword();
};
