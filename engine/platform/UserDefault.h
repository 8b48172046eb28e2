#pragma once
// The persistent key-value store: an SQLite database in the writable
// directory ("UserDefault.sqlite", WAL journal), or an in-memory database for
// tests. Keys and values are always bound as statement parameters, never
// spliced into SQL text.
//
// Every setter writes through at once (its own transaction); flush()
// checkpoints the journal into the main file. A getter answers its default
// when the key is absent or its value cannot be read as the asked type.
// Values keep their SQLite type: bool, int and int64 as INTEGER, float and
// double as REAL, strings as TEXT; a number stored as text ("12") still reads
// as a number.
//
// A database file that is not a database or fails its integrity check is
// renamed aside ("<file>.corrupt-<unix time>") with a logged error, and a fresh
// store starts in its place. If no file store can be opened, the store runs in
// memory for the rest of the process (logged), so callers never see a failure.
//
// Main thread only.

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Closes the store; the next getInstance opens it again with the current
    // selection. Tests call it between cases.
    static void resetInstance();

    // Selects an in-memory store (tests) or the file store; takes effect at the
    // next getInstance after resetInstance() (or before the first one).
    static void setInMemory(bool inMemory);
    static bool isInMemory();
    // The database file; "" (the default) means the writable directory's
    // "UserDefault.sqlite". Takes effect like setInMemory.
    static void setDatabasePath(const std::string& path);
    // The file in use, or "" for an in-memory store.
    const std::string& databasePath() const { return path_; }

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::int64_t getInt64ForKey(const std::string& key, std::int64_t defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setInt64ForKey(const std::string& key, std::int64_t value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    void flush();

private:
    UserDefault() = default;

    enum class Kind { Missing, Integer, Real, Text };
    struct Stored {
        Kind kind = Kind::Missing;
        std::int64_t integer = 0;
        double real = 0.0;
        std::string text;
    };

    void open();
    bool openAt(const std::string& path);
    bool prepareStatements();
    void close();
    void moveAside(const std::string& path);
    // On a corruption error code, replaces the store with a fresh one; true
    // when the caller may retry.
    bool recoverFrom(int code, const char* operation);

    Stored load(const std::string& key);
    template <typename Bind>
    void store(const std::string& key, Bind bind);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::string path_;
};

} // namespace engine
