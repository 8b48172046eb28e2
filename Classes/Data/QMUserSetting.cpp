/*
 * Holds one account name, its password and four toggles in memory and mirrors them to the engine's
 * key-value store. load reads everything in and save writes everything out; both run buildKeys
 * first so the toggle keys match the account held at that moment. A setter changes its field and
 * the stored entry together. The password takes its own route through readPassword and
 * writePassword, which go by way of the protected store.
 */
#include "Classes/Data/QMUserSetting.h"

#include "engine/base/Log.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/UserDefault.h"
#include "Classes/Data/QMSingletons.h"

#include <utility>

namespace {

constexpr const char* kAccountKey = "loginAccount";
constexpr const char* kPasswordKey = "loginPassword";

// The holder is a local static, so it exists from the first call whatever order static objects are
// built in.
std::unique_ptr<QMUserSetting>& instance() {
    static std::unique_ptr<QMUserSetting> setting;
    return setting;
}

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

} // namespace

QMUserSetting* QMUserSetting::getInstance() {
    auto& setting = instance();
    if (!setting) setting.reset(new QMUserSetting());
    return setting.get();
}

// Deletes the object, so a pointer kept from an earlier getInstance call dangles afterwards.
void QMUserSetting::resetInstance() { instance().reset(); }

void QMUserSetting::buildKeys() {
    autoBattleKey = "autoBattle" + account;
    pvpAutoBattleKey = "pvpAutoBattle" + account;
    musicKey = "music" + account;
    soundKey = "sound" + account;
}

void QMUserSetting::load() {
    account = store()->getStringForKey(kAccountKey, "");
    password = readPassword();
    // The order matters: the account must be read before the keys are built, and the keys before
    // the toggles are fetched. Account "bob" reads its music switch from "musicbob".
    buildKeys();
    autoBattle = store()->getBoolForKey(autoBattleKey, false);
    pvpAutoBattle = store()->getBoolForKey(pvpAutoBattleKey, false);
    musicOn = store()->getBoolForKey(musicKey, true);
    soundOn = store()->getBoolForKey(soundKey, true);
}

void QMUserSetting::save() {
    buildKeys();
    store()->setBoolForKey(autoBattleKey, autoBattle);
    store()->setBoolForKey(pvpAutoBattleKey, pvpAutoBattle);
    store()->setBoolForKey(musicKey, musicOn);
    store()->setBoolForKey(soundKey, soundOn);
    store()->setStringForKey(kAccountKey, account);
    writePassword();
}

void QMUserSetting::setAutoBattle(bool on) {
    autoBattle = on;
    store()->setBoolForKey(autoBattleKey, on);
}

void QMUserSetting::setPvpAutoBattle(bool on) {
    pvpAutoBattle = on;
    store()->setBoolForKey(pvpAutoBattleKey, on);
}

void QMUserSetting::setMusicOn(bool on) {
    musicOn = on;
    store()->setBoolForKey(musicKey, on);
}

void QMUserSetting::setSoundOn(bool on) {
    soundOn = on;
    store()->setBoolForKey(soundKey, on);
}

void QMUserSetting::setAccount(std::string value) {
    account = std::move(value);
    store()->setStringForKey(kAccountKey, account);
}

void QMUserSetting::setPassword(std::string value) {
    password = std::move(value);
    writePassword();
}

std::string QMUserSetting::readPassword() {
    if (!store()->hasKey(kPasswordKey)) return {};
    const std::string stored = store()->getStringForKey(kPasswordKey, "");
    // A missing entry and an empty one both mean that no password is remembered.
    if (stored.empty()) return {};
    if (engine::ProtectedStore::isProtectedForm(stored)) {
        // The store has logged why it did not open; the player types it again.
        return engine::ProtectedStore::getInstance()->unprotect(stored, kPasswordKey).value_or(std::string());
    }
    // A plain value left by an older build: use it, and seal it in place now.
    if (engine::ProtectedStore::getInstance()->setProtectedString(kPasswordKey, stored)) {
        engine::log("QMUserSetting: the remembered password was moved to protected storage");
    } else {
        engine::logError("QMUserSetting: the remembered password could not be sealed; it stays as it was");
    }
    return stored;
}

void QMUserSetting::writePassword() {
    // An empty password removes the entry, which readPassword then reports as empty again.
    if (password.empty()) {
        store()->deleteValueForKey(kPasswordKey);
        return;
    }
    // Only the stored entry is lost on failure; the password field keeps its value until the next
    // load.
    if (!engine::ProtectedStore::getInstance()->setProtectedString(kPasswordKey, password)) {
        // Never fall back to plain text; a stale sealed password must not stay either.
        store()->deleteValueForKey(kPasswordKey);
        engine::logError("QMUserSetting: the password could not be sealed and is not remembered");
    }
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMUserSetting", QMSingletons::kData,
                                                     &QMUserSetting::resetInstance};
