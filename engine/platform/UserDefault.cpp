/*
 * Keeps typed settings in one SQLite table, storing values in the type they were written with and
 * converting them on reading. Getters go through load and setters through store; these two and
 * deleteValueForKey run statements prepared by openAt and pass a failing code to recoverFrom. On
 * corruption that replaces the file with a fresh one, and the caller tries once more. When no file
 * can be opened an in-memory database takes over, marked by an empty path_. The database choice is
 * read in open, so it must be made before the first getInstance or between a reset and the next
 * one.
 */
#include "engine/platform/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/SingletonRegistry.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>

#include <sqlite3.h>

namespace engine {
namespace {

// Held apart from the instance, so the choice outlasts resetInstance. inMemory wins over path when
// both are set.
struct Selection {
    bool inMemory = false;
    std::string path;
};

Selection& selection() {
    static Selection s;
    return s;
}

std::unique_ptr<UserDefault>& instance() {
    static std::unique_ptr<UserDefault> store;
    return store;
}

// Extended result codes carry the primary code in their low byte: 267 & 0xff is 11,
// SQLITE_CORRUPT.
bool isCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Accepts text that is a number from its first character to its last. "12" passes; "12px" stops
// early, and an empty or overflowing text reports an error.
template <typename T>
bool parseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

template <typename T>
bool integerFits(std::int64_t v) {
    return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

// The upper bound is written as minus the minimum because the 64-bit maximum rounds up to 2^63 as
// a double. Comparing with that by <= would admit 2^63, whose cast is undefined. NaN and
// infinities fail isfinite.
template <typename T>
bool realFits(double v) {
    return std::isfinite(v) && v >= static_cast<double>(std::numeric_limits<T>::min()) &&
        v < -static_cast<double>(std::numeric_limits<T>::min());
}

constexpr const char* kFileName = "UserDefault.sqlite";

} // namespace

// Returns an object even when no database could be opened. Its statements are then null, so reads
// give their defaults and writes do nothing.
UserDefault* UserDefault::getInstance() {
    auto& p = instance();
    if (!p) {
        p.reset(new UserDefault());
        p->open();
    }
    return p.get();
}

void UserDefault::resetInstance() { instance().reset(); }

void UserDefault::setInMemory(bool inMemory) { selection().inMemory = inMemory; }
bool UserDefault::isInMemory() { return selection().inMemory; }
void UserDefault::setDatabasePath(const std::string& path) { selection().path = path; }

UserDefault::~UserDefault() { close(); }

void UserDefault::open() {
    if (selection().inMemory) {
        path_.clear();
        if (!openAt(":memory:")) logError("UserDefault: cannot open an in-memory store");
        return;
    }
    // A configured path is used as given; the default name is appended to the writable directory.
    path_ = selection().path.empty() ? FileUtils::getInstance()->getWritablePath() + kFileName : selection().path;
    if (openAt(path_)) return;
    // The empty path tells recoverFrom and flush that no file stands behind the store.
    path_.clear();
    logError("UserDefault: falling back to an in-memory store; settings will not persist");
    openAt(":memory:");
}

// Opens the file, moving it aside once when it turns out corrupt.
bool UserDefault::openAt(const std::string& path) {
    // The second pass runs only after a corrupt file has been moved aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        close();
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        char* error = nullptr;
        // SQLite may open a damaged file without complaint, as it reads the contents later. Damage
        // can therefore first appear in the statements below.
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            // The value column has no declared type, so SQLite keeps integers, reals and text as
            // they were bound; load relies on this. With WAL, NORMAL can lose the latest commits
            // on a power cut but keeps the database consistent.
            rc = sqlite3_exec(db_,
                              "PRAGMA journal_mode=WAL;"
                              "PRAGMA synchronous=NORMAL;"
                              "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value);",
                              nullptr, nullptr, &error);
        }
        if (rc == SQLITE_OK) {
            bool healthy = true;
            // quick_check reports damage as result rows while the call itself succeeds. The
            // callback looks for a row other than "ok", and the code is then set so that this case
            // joins the corruption path.
            rc = sqlite3_exec(
                db_, "PRAGMA quick_check;",
                [](void* flag, int, char** values, char**) {
                    if (values[0] == nullptr || std::string(values[0]) != "ok") *static_cast<bool*>(flag) = false;
                    return 0;
                },
                &healthy, &error);
            if (rc == SQLITE_OK && !healthy) rc = SQLITE_CORRUPT;
        }
        if (rc == SQLITE_OK && prepareStatements()) {
            sqlite3_free(error);
            return true;
        }
        // A failed prepare leaves rc at SQLITE_OK, so the real code is fetched from the
        // connection.
        if (rc == SQLITE_OK) rc = sqlite3_extended_errcode(db_);
        // Copied into a string because SQLite's message belongs to the connection, which is closed
        // before the text is logged.
        std::string message = error != nullptr ? error : (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_free(error);
        close();
        // Other errors, such as missing permissions, leave the file in place, since replacing it
        // would throw away intact settings.
        if (!isCorruption(rc) || path == ":memory:" || attempt > 0) {
            logError("UserDefault: cannot open \"%s\": %s", path.c_str(), message.c_str());
            return false;
        }
        logError("UserDefault: the store \"%s\" is corrupt (%s); moving it aside and starting a fresh one",
                 path.c_str(), message.c_str());
        moveAside(path);
    }
    return false;
}

// Stops at the first failure; statements already prepared stay in their members for close to
// finalize. The upsert depends on key being the primary key.
bool UserDefault::prepareStatements() {
    return sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &select_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_,
                           "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &remove_, nullptr) == SQLITE_OK;
}

// Can be repeated, since finalizing null does nothing and the pointers are cleared. Statements go
// first: sqlite3_close_v2 keeps the connection alive while any remain.
void UserDefault::close() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &remove_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // A failed open can still leave a handle that has to be closed.
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Expects the database to be closed already. If renaming fails the file is deleted, so that the
// next open does not meet the same damage.
void UserDefault::moveAside(const std::string& path) {
    const std::string suffix = ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    if (std::rename(path.c_str(), (path + suffix).c_str()) != 0) {
        logError("UserDefault: cannot move \"%s\" aside; removing it", path.c_str());
        std::remove(path.c_str());
    }
    // The journal belongs to the old file and must not be replayed into the new one.
    for (const char* companion : {"-wal", "-shm"}) {
        std::string from = path + companion;
        // The companion ending goes after the suffix, which keeps the set-aside database and its
        // journal under matching names. Failure here includes the companion not existing.
        if (std::rename(from.c_str(), (path + suffix + companion).c_str()) != 0) std::remove(from.c_str());
    }
}

// True tells the caller to bind and step again, on new statements, as the old ones were finalized.
// False means the error was logged and the call should give up. The fresh store starts without the
// earlier settings.
bool UserDefault::recoverFrom(int code, const char* operation) {
    if (!isCorruption(code) || path_.empty()) {
        logError("UserDefault: %s failed: %s", operation, sqlite3_errstr(code));
        return false;
    }
    logError("UserDefault: the store \"%s\" became corrupt during %s; starting a fresh one", path_.c_str(), operation);
    close();
    moveAside(path_);
    // If even the in-memory open fails the statements stay null, which is why the callers' loops
    // test the pointer on each pass.
    if (!openAt(path_)) {
        path_.clear();
        openAt(":memory:");
    }
    return true;
}

UserDefault::Stored UserDefault::load(const std::string& key) {
    for (int attempt = 0; attempt < 2 && select_ != nullptr; ++attempt) {
        // SQLite refuses to bind to a statement that has been stepped and not reset.
        sqlite3_reset(select_);
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(select_);
        Stored out;
        if (rc == SQLITE_ROW) {
            switch (sqlite3_column_type(select_, 0)) {
                case SQLITE_INTEGER:
                    out.kind = Kind::Integer;
                    out.integer = sqlite3_column_int64(select_, 0);
                    break;
                case SQLITE_FLOAT:
                    out.kind = Kind::Real;
                    out.real = sqlite3_column_double(select_, 0);
                    break;
                case SQLITE_TEXT: {
                    out.kind = Kind::Text;
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
                    // Copied by byte count, so embedded NULs survive. SQLite's pointer is valid
                    // only until the next step or reset.
                    out.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
                    break;
                }
                // NULL and blob values leave out as it was constructed.
                default: break;
            }
            // Keys are unique, so a second step should report SQLITE_DONE. An absent key reports
            // it on the first step, and one check below serves both cases.
            rc = sqlite3_step(select_);
        }
        sqlite3_reset(select_);
        if (rc == SQLITE_DONE) return out;
        if (!recoverFrom(rc, "a read")) break;
    }
    return {};
}

// bind fills in the second parameter. It runs inside the loop because a retry works on a newly
// prepared statement without values.
template <typename Bind>
void UserDefault::store(const std::string& key, Bind bind) {
    for (int attempt = 0; attempt < 2 && upsert_ != nullptr; ++attempt) {
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bind(upsert_);
        int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        // A reset keeps the bound values, so this releases the copies SQLite made of them.
        sqlite3_clear_bindings(upsert_);
        if (rc == SQLITE_DONE) return;
        if (!recoverFrom(rc, "a write")) return;
    }
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    Stored v = load(key);
    switch (v.kind) {
        case Kind::Integer: return v.integer != 0;
        case Kind::Real: return v.real != 0.0;
        case Kind::Text:
            // Text counts as a bool in these four spellings; anything else, "yes" or "TRUE"
            // included, gives the default.
            if (v.text == "true" || v.text == "1") return true;
            if (v.text == "false" || v.text == "0") return false;
            return defaultValue;
        case Kind::Missing: break;
    }
    return defaultValue;
}

// Values outside int give the default rather than being clipped, as with 3000000000. A stored real
// 2.9 is cut to 2, but the text "2.9" is not a whole integer and gives the default.
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::int64_t wide = 0;
    Stored v = load(key);
    switch (v.kind) {
        case Kind::Integer: return integerFits<int>(v.integer) ? static_cast<int>(v.integer) : defaultValue;
        case Kind::Real: return realFits<int>(v.real) ? static_cast<int>(v.real) : defaultValue;
        case Kind::Text:
            return parseWhole(v.text, wide) && integerFits<int>(wide) ? static_cast<int>(wide) : defaultValue;
        case Kind::Missing: break;
    }
    return defaultValue;
}

std::int64_t UserDefault::getInt64ForKey(const std::string& key, std::int64_t defaultValue) {
    std::int64_t parsed = 0;
    Stored v = load(key);
    switch (v.kind) {
        case Kind::Integer: return v.integer;
        case Kind::Real: return realFits<std::int64_t>(v.real) ? static_cast<std::int64_t>(v.real) : defaultValue;
        case Kind::Text: return parseWhole(v.text, parsed) ? parsed : defaultValue;
        case Kind::Missing: break;
    }
    return defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    double parsed = 0.0;
    Stored v = load(key);
    switch (v.kind) {
        // Integers beyond 2^53 may be rounded here.
        case Kind::Integer: return static_cast<double>(v.integer);
        case Kind::Real: return v.real;
        case Kind::Text: return parseWhole(v.text, parsed) ? parsed : defaultValue;
        case Kind::Missing: break;
    }
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, static_cast<double>(defaultValue)));
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    Stored v = load(key);
    switch (v.kind) {
        case Kind::Text: return v.text;
        case Kind::Integer: return std::to_string(v.integer);
        case Kind::Real: {
            char buffer[32];
            // Seventeen significant digits are enough to read back the same double, so 0.1 appears
            // as 0.10000000000000001. The longest result is 24 characters and fits the buffer.
            std::snprintf(buffer, sizeof buffer, "%.17g", v.real);
            return buffer;
        }
        case Kind::Missing: break;
    }
    return defaultValue;
}

// Stored as integer 1 or 0, so the numeric getters can read it too.
void UserDefault::setBoolForKey(const std::string& key, bool value) { setInt64ForKey(key, value ? 1 : 0); }

void UserDefault::setIntegerForKey(const std::string& key, int value) { setInt64ForKey(key, value); }

void UserDefault::setInt64ForKey(const std::string& key, std::int64_t value) {
    store(key, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

// Widening to double is exact, so getFloatForKey gets the same finite value back.
void UserDefault::setFloatForKey(const std::string& key, float value) {
    setDoubleForKey(key, static_cast<double>(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    store(key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    // Capturing by reference works because store runs the lambda before it returns. An empty
    // string is stored as empty text, not NULL, so hasKey still finds it.
    store(key, [&value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool UserDefault::hasKey(const std::string& key) { return load(key).kind != Kind::Missing; }

// Deleting an absent key also ends in SQLITE_DONE, so a retry on a fresh, empty store simply
// succeeds.
void UserDefault::deleteValueForKey(const std::string& key) {
    for (int attempt = 0; attempt < 2 && remove_ != nullptr; ++attempt) {
        sqlite3_reset(remove_);
        sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(remove_);
        sqlite3_reset(remove_);
        if (rc == SQLITE_DONE) return;
        if (!recoverFrom(rc, "a delete")) return;
    }
}

// Copies committed pages from the WAL into the main file. PASSIVE does as much as it can without
// waiting for other readers or writers. An in-memory store has nothing to copy.
void UserDefault::flush() {
    if (db_ == nullptr || path_.empty()) return;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) logError("UserDefault: flush failed: %s", sqlite3_errmsg(db_));
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::UserDefault", engine::ResetRank::kPlatform,
                                                        &engine::UserDefault::resetInstance};
