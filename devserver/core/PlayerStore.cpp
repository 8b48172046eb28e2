/*
 * Stores accounts, players, orders, verifications and used codes in SQLite over one connection
 * that one thread holds at a time. A public call takes a Hold, borrows a prepared statement from
 * the cache through Statement, binds, steps and copies the columns into plain rows. A transaction
 * keeps the connection past the Hold that began it, until commit or rollback releases it. Beside
 * the database, loadPlayer keeps parsed players in memory under a separate lock, and writes to a
 * player's row or parts must go through wrote() so that no stale copy is handed out.
 */
#include "devserver/core/PlayerStore.h"

#include <sqlite3.h>

#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"

namespace devserver {

namespace {

// Run at each open. IF NOT EXISTS leaves existing tables as they are, so a column added here does
// not reach a database file created earlier. The uniqueness rules carry logic: SQLite treats NULLs
// as distinct, so many accounts may lack a login and many players may lack an account, while a
// non-null login or (account_id, server_id) pair occurs once.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
  id INTEGER PRIMARY KEY, guid TEXT UNIQUE NOT NULL, login TEXT UNIQUE, password TEXT, phone TEXT,
  channel TEXT, channel_account TEXT, imei TEXT, created INTEGER, last_server INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX IF NOT EXISTS accounts_channel ON accounts(channel, channel_account)
  WHERE channel_account IS NOT NULL;
CREATE TABLE IF NOT EXISTS players(
  user_id INTEGER PRIMARY KEY, account_id INTEGER, server_id INTEGER NOT NULL, cookie TEXT NOT NULL DEFAULT '',
  nick TEXT NOT NULL DEFAULT '', level INTEGER NOT NULL DEFAULT 1, vip INTEGER NOT NULL DEFAULT 0,
  stars INTEGER NOT NULL DEFAULT 0, story_ce INTEGER NOT NULL DEFAULT 0, pvp_ce INTEGER NOT NULL DEFAULT 0,
  pvp_rank INTEGER NOT NULL DEFAULT -1, portrait INTEGER NOT NULL DEFAULT 0,
  month_card_end INTEGER NOT NULL DEFAULT 0, pending TEXT NOT NULL DEFAULT '',
  daily_day INTEGER NOT NULL DEFAULT 0, new_pvp INTEGER NOT NULL DEFAULT 0,
  UNIQUE(account_id, server_id));
CREATE TABLE IF NOT EXISTS player_parts(
  user_id INTEGER NOT NULL, part INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(user_id, part));
CREATE TABLE IF NOT EXISTS verifications(channel_account TEXT PRIMARY KEY, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS orders(
  order_num TEXT PRIMARY KEY, user_id INTEGER NOT NULL, pay_code INTEGER NOT NULL, fee INTEGER NOT NULL,
  status INTEGER NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS gift_codes_used(user_id INTEGER NOT NULL, code TEXT NOT NULL, PRIMARY KEY(user_id, code));
)sql";

} // namespace

// Prepared statements by their SQL text, kept for the connection's life: a request runs a handful of
// statements, and preparing them anew each time was half of what a request cost.
struct PlayerStore::StatementCache {
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        // Set while a Statement is using stmt. A second user of the same SQL would reset the first
        // one's cursor, so it gets a statement of its own instead.
        bool inUse = false;
    };
    sqlite3* db = nullptr;
    std::unordered_map<std::string, Entry> entries;
    bool refused = false; // a transaction that failed to start: nothing runs until it ends

    // Must not run while a Statement borrowed from the cache is alive: its destructor still resets
    // the handle and writes to the entry.
    void clear() {
        for (auto& [sql, entry] : entries) sqlite3_finalize(entry.stmt);
        entries.clear();
    }
};

namespace {

using StatementCache = PlayerStore::StatementCache;

// The store whose transaction the calling thread begins at its next call (beginOnFirstUse).
thread_local const PlayerStore* beginsOnUse = nullptr;

// One prepared statement, borrowed from the cache (or, while the cached one is stepping, prepared for
// this use alone); binds by position from 1, steps, reads columns from 0. Reset and unbound when done.
class Statement {
public:
    Statement(StatementCache& cache, const std::string& sql) : db_(cache.db) {
        if (cache.refused) return;
        // The entry's address is kept in entry_ while other SQL may be added to the map;
        // unordered_map keeps references to its elements valid across a rehash.
        auto [it, added] = cache.entries.try_emplace(sql);
        StatementCache::Entry& entry = it->second;
        // A failed prepare leaves the entry's handle null, so a later use of the same SQL tries
        // again.
        if (!entry.inUse && entry.stmt == nullptr) entry.stmt = prepare(sql, SQLITE_PREPARE_PERSISTENT);
        if (!entry.inUse && entry.stmt != nullptr) {
            entry.inUse = true;
            entry_ = &entry;
            stmt_ = entry.stmt;
        } else {
            stmt_ = prepare(sql, 0);
        }
    }
    // A reset is needed even after the last row was read or the caller stopped early: a SELECT
    // left mid-way keeps its read open and the cached handle could not be rebound. Clearing the
    // bindings frees the copied values.
    ~Statement() {
        if (entry_ == nullptr) {
            sqlite3_finalize(stmt_);
            return;
        }
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        entry_->inUse = false;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The binds do nothing without a statement, so a chain of calls goes through after a failed
    // prepare or a refused transaction, and row() or run() then reports false.
    Statement& bind(int i, int64_t v) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the argument may be a temporary
    // that is gone before the step.
    Statement& bind(int i, const std::string& v) {
        if (stmt_) sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int i, const std::string& v) {
        if (stmt_) sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindNull(int i) {
        if (stmt_) sqlite3_bind_null(stmt_, i);
        return *this;
    }
    // True while a row is available.
    bool row() {
        if (!stmt_) return false;
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) failed_ = true, logFailure();
        return false;
    }
    // Runs a statement that returns no rows; false on any error (a constraint included).
    bool run() {
        // Steps once, so a row returned also counts as success. A constraint violation is an
        // expected answer, such as a login already taken, and is returned without a log entry. The
        // comparison relies on primary result codes, which a connection returns unless extended
        // codes are switched on.
        if (!stmt_) return false;
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        if (rc != SQLITE_CONSTRAINT) logFailure();
        return false;
    }
    int64_t integer(int col) { return sqlite3_column_int64(stmt_, col); }
    // Reads text and blobs alike, with the length taken from SQLite so that zero bytes inside a
    // serialised part survive. The size is asked after the pointer, since fetching the value may
    // convert it. NULL and an empty blob both give an empty string.
    std::string text(int col) {
        const void* data = sqlite3_column_blob(stmt_, col);
        int size = sqlite3_column_bytes(stmt_, col);
        return data ? std::string(static_cast<const char*>(data), size) : std::string();
    }
    // Tells a loop over row() that ended on a step error from one that ran out of rows.
    bool failed() const { return failed_; }

private:
    sqlite3_stmt* prepare(const std::string& sql, unsigned flags) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), flags, &stmt, nullptr) != SQLITE_OK) {
            engine::logError("devserver: SQL prepare failed: %s", sqlite3_errmsg(db_));
            sqlite3_finalize(stmt);
            return nullptr;
        }
        return stmt;
    }
    void logFailure() { engine::logError("devserver: SQL step failed: %s", sqlite3_errmsg(db_)); }

    sqlite3* db_;
    // Null when stmt_ belongs to this object alone; the destructor then finalizes it instead of
    // handing it back.
    StatementCache::Entry* entry_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

// Reads by position: the indexes follow the column order of kAccountColumns, and the two must
// change together. The same holds for readPlayer with kPlayerColumns and readSummary with
// kSummaryColumns.
AccountRow readAccount(Statement& s) {
    return AccountRow{s.integer(0), s.text(1), s.text(2), s.text(3), static_cast<int>(s.integer(4))};
}

PlayerRow readPlayer(Statement& s) {
    return PlayerRow{static_cast<int>(s.integer(0)),
                     s.integer(1),
                     static_cast<int>(s.integer(2)),
                     s.text(3),
                     s.text(4),
                     s.integer(5),
                     s.integer(6) != 0};
}

// The column lists end in a space because callers append their WHERE clause directly.
constexpr const char* kAccountColumns =
    "SELECT id, guid, IFNULL(login,''), IFNULL(password,''), last_server FROM accounts ";
// A NULL account_id reads as 0, the reverse of createPlayer, which stores account 0 as NULL.
constexpr const char* kPlayerColumns =
    "SELECT user_id, IFNULL(account_id,0), server_id, cookie, pending, daily_day, new_pvp FROM players ";
// server_id comes last, at index 11. readSummary does not read it; playersOfAccount does.
constexpr const char* kSummaryColumns =
    "SELECT user_id, IFNULL(account_id,0), nick, level, vip, stars, story_ce, pvp_ce, pvp_rank, portrait, "
    "month_card_end, server_id FROM players ";

PlayerSummary readSummary(Statement& s) {
    PlayerSummary p;
    p.userId = static_cast<int>(s.integer(0));
    p.accountId = s.integer(1);
    p.nick = s.text(2);
    p.level = static_cast<int>(s.integer(3));
    p.vip = static_cast<int>(s.integer(4));
    p.stars = static_cast<int>(s.integer(5));
    p.storyCe = s.integer(6);
    p.pvpCe = s.integer(7);
    p.pvpRank = static_cast<int>(s.integer(8));
    p.portrait = static_cast<int>(s.integer(9));
    p.monthCardEnd = s.integer(10);
    return p;
}

// The clause becomes part of the cache key, so it must be a fixed text with placeholders, never
// one with values in it. The clauses used here match unique columns, so the first row is the only
// one. The caller must already hold the connection.
std::optional<AccountRow> oneAccount(StatementCache& db, const std::string& where, const std::string& a,
                                     const std::string* b = nullptr) {
    Statement s(db, std::string(kAccountColumns) + where);
    s.bind(1, a);
    if (b) s.bind(2, *b);
    if (s.row()) return readAccount(s);
    return std::nullopt;
}

// Takes the first team of the given type whose index is 1, or 0 when there is none. saveState
// stores type 1 as story_ce and type 2 as pvp_ce.
int64_t teamCe(const PlayerState& state, int teamType) {
    for (const auto& t : state.team.teams()) {
        if (t.teamtype() == teamType && t.teamidx() == 1) return t.teamce();
    }
    return 0;
}

// The timestamp of the first record of type 1, or 0 when the player has none.
int64_t monthCardEnd(const PlayerState& state) {
    for (const auto& t : state.timeRecord.records()) {
        if (t.type() == 1) return t.timestamp();
    }
    return 0;
}

} // namespace

// An adaptive mutex is not recursive: a thread locking it twice would block on itself. That is why
// Hold checks heldByThisThread() before acquiring.
PlayerStore::PlayerStore() : statements_(std::make_unique<StatementCache>()) {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&mutex_, &attr);
    pthread_mutexattr_destroy(&attr);
}

// close() takes the mutex, so the mutex is destroyed after it.
PlayerStore::~PlayerStore() {
    close();
    pthread_mutex_destroy(&mutex_);
}

bool PlayerStore::open(const std::string& path) {
    Hold hold(*this);
    close();
    // NOMUTEX turns off SQLite's own locking of the connection, so each use of db_ must happen
    // under a Hold. A failed open may still return a handle, which carries the error message and
    // has to be closed.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        engine::logError("devserver: cannot open database %s: %s", path.c_str(), db_ ? sqlite3_errmsg(db_) : "");
        close();
        return false;
    }
    // Waits up to 2000 ms for a lock held by another connection to the same file before a
    // statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    statements_->db = db_;
    // A file is written ahead: a commit is one sync of the log instead of the rollback journal's several,
    // and with full syncs a commit that returned survives a crash of the process or of the machine.
    const bool file = path != ":memory:" && !path.empty();
    if (!exec("PRAGMA foreign_keys=ON;") || (file && !exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;")) ||
        !exec(kSchema)) {
        close();
        return false;
    }
    return true;
}

// May be called repeatedly or on a store that was not opened; open() starts with it. The kept
// players go too, since they describe the database being closed.
void PlayerStore::close() {
    Hold hold(*this);
    {
        std::lock_guard lock(keptMutex_);
        kept_.clear();
    }
    // Cached statements first: a connection with statements left open does not close.
    statements_->clear();
    statements_->db = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Runs one or several statements directly, past the cache and its refused flag, which is what lets
// ROLLBACK through after a failed start. SQLite allocates the message, so it is freed with
// sqlite3_free.
bool PlayerStore::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        engine::logError("devserver: SQL failed: %s", message ? message : "?");
        sqlite3_free(message);
        return false;
    }
    return true;
}

void PlayerStore::acquire() {
    pthread_mutex_lock(&mutex_);
    // Relaxed order is enough: a thread compares the owner only with its own id, which no other
    // thread stores. The data guarded by the connection is ordered by the mutex itself.
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void PlayerStore::release() {
    // Cleared before the unlock. Afterwards the next holder may already have stored its id, and
    // clearing would erase it.
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    pthread_mutex_unlock(&mutex_);
}

PlayerStore::Hold::Hold(PlayerStore& store) : store_(store) {
    // Already held, by an outer Hold or a transaction: locked_ stays false, so this object's
    // destructor leaves the connection to the outer holder.
    if (store_.heldByThisThread()) return;
    store_.acquire();
    // The mark is cleared first so that commit() and rollback() see a started transaction and not
    // a pending one. The result of the start needs no check here, because a failure sets refused
    // and the following statements then fail. locked_ stays false, so the transaction outlives
    // this Hold.
    if (beginsOnUse == &store_) {
        // The transaction keeps the connection until it ends.
        beginsOnUse = nullptr;
        store_.startTransaction();
        return;
    }
    locked_ = true;
}

PlayerStore::Hold::~Hold() {
    if (locked_) store_.release();
}

bool PlayerStore::startTransaction() {
    // Set before BEGIN is tried, so that after a failed deferred start commit() or rollback()
    // still finds something to end and releases the connection.
    inTransaction_ = true;
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take it at the first write,
    // which could then fail as busy after the transaction had already read.
    if (Statement(*statements_, "BEGIN IMMEDIATE").run()) return true;
    // Whatever the transaction would have held must not run on its own, committed statement by statement.
    statements_->refused = true;
    return false;
}

bool PlayerStore::begin() {
    // A pending deferred start of this store is dropped; otherwise commit() would see the mark,
    // return true early and leave the real transaction open.
    beginsOnUse = beginsOnUse == this ? nullptr : beginsOnUse;
    if (heldByThisThread()) {
        engine::logError("devserver: a transaction begun while the store is held by the same thread");
        return false;
    }
    acquire();
    if (startTransaction()) return true;
    // Unlike a failed deferred start, a failed begin() undoes everything here, so the caller has
    // no transaction to end.
    statements_->refused = false;
    inTransaction_ = false;
    release();
    return false;
}

// Only a mark: no lock is taken yet. There is one per thread, so marking a second store replaces
// the first. It must be followed by commit() or rollback(), or the thread's next unrelated call
// would open a transaction that nobody ends.
void PlayerStore::beginOnFirstUse() { beginsOnUse = this; }

bool PlayerStore::commit() {
    if (beginsOnUse == this) {
        beginsOnUse = nullptr;
        return true;
    }
    if (!heldByThisThread() || !inTransaction_) return false;
    // After a refused start there is nothing to commit, and the result is false.
    const bool committed = !statements_->refused && Statement(*statements_, "COMMIT").run();
    // A failed COMMIT can leave the transaction open, while some errors make SQLite roll back by
    // itself. Autocommit is off only while a transaction is open, so ROLLBACK is sent just when
    // there is something to roll back.
    if (!committed && db_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK;");
    // Done before release(): written_, refused and inTransaction_ belong to the thread holding the
    // connection.
    forgetWritten();
    statements_->refused = false;
    inTransaction_ = false;
    release();
    return committed;
}

void PlayerStore::rollback() {
    if (beginsOnUse == this) {
        beginsOnUse = nullptr;
        return;
    }
    if (!heldByThisThread() || !inTransaction_) return;
    if (db_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK;");
    forgetWritten();
    statements_->refused = false;
    inTransaction_ = false;
    release();
}

bool PlayerStore::createAccount(const std::string& guid, const std::string& login, const std::string& passwordHash,
                                const std::string& phone, const std::string& channel, const std::string& channelAccount,
                                const std::string& imei, int64_t now) {
    Hold hold(*this);
    Statement s(*statements_,
                "INSERT INTO accounts(guid, login, password, phone, channel, channel_account, imei, created) "
                "VALUES(?,?,?,?,?,?,?,?)");
    s.bind(1, guid);
    // An empty login is stored as NULL because the column is unique: two accounts with empty
    // strings would collide, two with NULL do not. An empty channelAccount likewise becomes NULL
    // and so stays out of the partial index.
    login.empty() ? s.bindNull(2) : s.bind(2, login);
    passwordHash.empty() ? s.bindNull(3) : s.bind(3, passwordHash);
    s.bind(4, phone).bind(5, channel);
    channelAccount.empty() ? s.bindNull(6) : s.bind(6, channelAccount);
    s.bind(7, imei).bind(8, now);
    return s.run();
}

std::optional<AccountRow> PlayerStore::accountByGuid(const std::string& guid) {
    Hold hold(*this);
    return oneAccount(*statements_, "WHERE guid = ?", guid);
}

std::optional<AccountRow> PlayerStore::accountByLogin(const std::string& login) {
    Hold hold(*this);
    return oneAccount(*statements_, "WHERE login = ?", login);
}

std::optional<AccountRow> PlayerStore::accountByChannel(const std::string& channel, const std::string& channelAccount) {
    Hold hold(*this);
    return oneAccount(*statements_, "WHERE channel = ? AND channel_account = ?", channel, &channelAccount);
}

bool PlayerStore::bindAccount(int64_t accountId, const std::string& login, const std::string& passwordHash,
                              const std::string& phone) {
    Hold hold(*this);
    // A bound account is reached with its password only: the device no longer logs into it as a guest.
    Statement s(*statements_,
                "UPDATE accounts SET login = ?, password = ?, phone = ?, "
                "channel_account = CASE WHEN channel = 'guest' THEN NULL ELSE channel_account END "
                "WHERE id = ? AND login IS NULL");
    s.bind(1, login).bind(2, passwordHash).bind(3, phone).bind(4, accountId);
    // The update succeeds with no row changed when the id is unknown or the account already has a
    // login, so the count decides; a taken login fails in run(). run() is tested first, because
    // after a failure the count would still be that of an earlier statement. The count belongs to
    // the connection, so it is read under the same Hold.
    return s.run() && sqlite3_changes(db_) == 1;
}

// Changes only the accounts table, which the kept players do not include, so wrote() is not
// needed.
void PlayerStore::setLastServer(int64_t accountId, int serverId) {
    Hold hold(*this);
    Statement s(*statements_, "UPDATE accounts SET last_server = ? WHERE id = ?");
    s.bind(1, serverId).bind(2, accountId).run();
}

// Account 0 finds nothing: players without an account are stored with NULL, which an equality test
// does not match.
std::optional<PlayerRow> PlayerStore::player(int64_t accountId, int serverId) {
    Hold hold(*this);
    Statement s(*statements_, std::string(kPlayerColumns) + "WHERE account_id = ? AND server_id = ?");
    s.bind(1, accountId).bind(2, serverId);
    if (s.row()) return readPlayer(s);
    return std::nullopt;
}

std::optional<PlayerRow> PlayerStore::playerById(int userId) {
    Hold hold(*this);
    Statement s(*statements_, std::string(kPlayerColumns) + "WHERE user_id = ?");
    s.bind(1, userId);
    if (s.row()) return readPlayer(s);
    return std::nullopt;
}

int PlayerStore::createPlayer(int64_t accountId, int serverId, const PlayerState& state, int pvpRank) {
    Hold hold(*this);
    Statement s(*statements_, "INSERT INTO players(account_id, server_id, pvp_rank) VALUES(?,?,?)");
    accountId == 0 ? s.bindNull(1) : s.bind(1, accountId);
    s.bind(2, serverId).bind(3, pvpRank);
    if (!s.run()) return 0;
    // user_id is the table's integer primary key and therefore its rowid. The last rowid is kept
    // per connection, so it must be read before the Hold ends.
    const int userId = static_cast<int>(sqlite3_last_insert_rowid(db_));
    // SQLite can hand out an id again after a rolled-back insert. Noting the new id makes the end
    // of the transaction drop a copy kept under it.
    wrote(userId);
    return userId;
}

bool PlayerStore::setCookie(int userId, const std::string& cookie) {
    Hold hold(*this);
    // Each setter of a players column calls wrote() under its Hold, since the kept PlayerRow would
    // otherwise show the old value. The result tells whether the statement ran, not whether a row
    // matched.
    wrote(userId);
    return Statement(*statements_, "UPDATE players SET cookie = ? WHERE user_id = ?")
        .bind(1, cookie)
        .bind(2, userId)
        .run();
}

bool PlayerStore::setPending(int userId, const std::string& pending) {
    Hold hold(*this);
    wrote(userId);
    return Statement(*statements_, "UPDATE players SET pending = ? WHERE user_id = ?")
        .bind(1, pending)
        .bind(2, userId)
        .run();
}

bool PlayerStore::setDailyDay(int userId, int64_t day) {
    Hold hold(*this);
    wrote(userId);
    return Statement(*statements_, "UPDATE players SET daily_day = ? WHERE user_id = ?")
        .bind(1, day)
        .bind(2, userId)
        .run();
}

bool PlayerStore::setNewPvp(int userId, bool value) {
    Hold hold(*this);
    wrote(userId);
    return Statement(*statements_, "UPDATE players SET new_pvp = ? WHERE user_id = ?")
        .bind(1, value ? 1 : 0)
        .bind(2, userId)
        .run();
}

// pvp_rank has no unique constraint, so two players may share a rank for a moment while two calls
// swap them. Such a swap belongs in one transaction, or other threads can see the halfway state.
bool PlayerStore::setPvpRank(int userId, int rank) {
    Hold hold(*this);
    wrote(userId);
    return Statement(*statements_, "UPDATE players SET pvp_rank = ? WHERE user_id = ?")
        .bind(1, rank)
        .bind(2, userId)
        .run();
}

namespace {

using StoredParts = std::vector<std::pair<int, std::string>>;

// Starts from a fresh state so nothing of the caller's old one remains. An id that PlayerState
// does not know fails like bytes that do not parse. On false the state may be partly filled and
// must not be used.
bool parseParts(int userId, const StoredParts& stored, PlayerState& state) {
    state = PlayerState();
    for (const auto& [id, bytes] : stored) {
        google::protobuf::Message* part = state.part(id);
        if (!part || !part->ParseFromString(bytes)) {
            engine::logError("devserver: stored part %d of player %d does not parse", id, userId);
            return false;
        }
    }
    // No stored parts counts as a failure, so a default state is not mistaken for a player's saved
    // one.
    return !stored.empty();
}

} // namespace

bool PlayerStore::readParts(int userId, std::vector<std::pair<int, std::string>>& out) {
    Hold hold(*this);
    Statement s(*statements_, "SELECT part, data FROM player_parts WHERE user_id = ?");
    s.bind(1, userId);
    while (s.row()) out.emplace_back(static_cast<int>(s.integer(0)), s.text(1));
    return !s.failed();
}

// The bytes are read with the connection held and parsed after it is let go.
bool PlayerStore::loadState(int userId, PlayerState& state) {
    StoredParts stored;
    if (!readParts(userId, stored)) {
        state = PlayerState();
        return false;
    }
    return parseParts(userId, stored, state);
}

bool PlayerStore::loadPlayer(int userId, std::optional<PlayerRow>& row, PlayerState& state) {
    std::shared_ptr<const Kept> kept;
    {
        // Only the pointer is copied under the lock. The shared ownership keeps the object alive
        // for the larger copy below, even if wrote() erases the entry meanwhile.
        std::shared_lock lock(keptMutex_);
        if (auto it = kept_.find(userId); it != kept_.end()) kept = it->second;
    }
    // A hit does not touch the connection, so a transaction marked by beginOnFirstUse() stays
    // unstarted.
    if (kept) {
        row = kept->row;
        state = kept->state;
        return true;
    }
    StoredParts stored;
    {
        // One Hold spans both reads, so no other thread can write between the row and its parts;
        // the nested Holds inside change nothing.
        Hold hold(*this);
        row = playerById(userId);
        // On false the caller can still tell the cases apart: row is null when the player does not
        // exist or could not be read, and set when its parts were the trouble.
        if (!row || !readParts(userId, stored)) return false;
    }
    if (!parseParts(userId, stored, state)) return false;
    // The copy is made before the exclusive lock is taken, so other readers wait only for the
    // pointer to be stored.
    auto copy = std::make_shared<const Kept>(Kept{*row, state});
    std::lock_guard lock(keptMutex_);
    kept_[userId] = std::move(copy);
    return true;
}

// Erasing now makes a later loadPlayer in the same transaction read the new values. Recording the
// id lets forgetWritten() drop what that read keeps. The caller must hold the connection, as
// written_ has no lock of its own; a repeated id does no harm.
void PlayerStore::wrote(int userId) {
    if (inTransaction_) written_.push_back(userId);
    std::lock_guard lock(keptMutex_);
    kept_.erase(userId);
}

// Needed because a copy kept mid-transaction holds uncommitted data. For example, setCookie(7)
// erases player 7, loadPlayer(7) keeps the new cookie, and a rollback must then erase that copy,
// or it would outlive the value in the database.
void PlayerStore::forgetWritten() {
    if (written_.empty()) return;
    std::lock_guard lock(keptMutex_);
    for (int userId : written_) kept_.erase(userId);
    written_.clear();
}

bool PlayerStore::saveState(int userId, const PlayerState& state, const std::vector<int>& parts) {
    // Serialised before the connection is taken (which, in a transaction begun on first use, begins it).
    std::vector<std::pair<int, std::string>> bytes;
    for (int id : parts) {
        // Ids without a matching part in the state are skipped.
        if (const google::protobuf::Message* part = state.part(id)) bytes.emplace_back(id, part->SerializeAsString());
    }
    Hold hold(*this);
    wrote(userId);
    for (const auto& [id, data] : bytes) {
        Statement s(*statements_, "INSERT OR REPLACE INTO player_parts(user_id, part, data) VALUES(?,?,?)");
        s.bind(1, userId).bind(2, id).bindBlob(3, data);
        // Parts written before a failure stay in the open transaction, so the caller has to roll
        // back on false.
        if (!s.run()) return false;
    }
    // The summary columns are rewritten whichever parts were passed, so state must be complete and
    // not just hold the changed parts. pvp_rank is left out on purpose of this update: setPvpRank
    // writes it.
    Statement s(*statements_,
                "UPDATE players SET nick = ?, level = ?, vip = ?, stars = ?, story_ce = ?, pvp_ce = ?, portrait = ?, "
                "month_card_end = ? WHERE user_id = ?");
    s.bind(1, state.base.nickname())
        .bind(2, state.base.level())
        .bind(3, state.base.viplevel())
        .bind(4, state.stars(1) + state.stars(2))
        .bind(5, teamCe(state, 1))
        .bind(6, teamCe(state, 2))
        .bind(7, state.base.portraitid())
        .bind(8, monthCardEnd(state))
        .bind(9, userId);
    return s.run();
}

// Selects by server alone, so players without an account are listed too, with accountId 0.
std::vector<PlayerSummary> PlayerStore::playersOnServer(int serverId) {
    Hold hold(*this);
    std::vector<PlayerSummary> out;
    Statement s(*statements_, std::string(kSummaryColumns) + "WHERE server_id = ? ORDER BY user_id");
    s.bind(1, serverId);
    while (s.row()) out.push_back(readSummary(s));
    return out;
}

std::vector<PlayerSummary> PlayerStore::playersOfAccount(int64_t accountId, std::vector<int>* serverIds) {
    Hold hold(*this);
    std::vector<PlayerSummary> out;
    Statement s(*statements_, std::string(kSummaryColumns) + "WHERE account_id = ? ORDER BY server_id");
    s.bind(1, accountId);
    while (s.row()) {
        out.push_back(readSummary(s));
        // serverIds runs parallel to the result: entry i is the server of summary i, provided the
        // caller passes an empty vector, since it is appended to and not cleared.
        if (serverIds) serverIds->push_back(static_cast<int>(s.integer(11)));
    }
    return out;
}

std::optional<PlayerSummary> PlayerStore::summary(int userId) {
    Hold hold(*this);
    Statement s(*statements_, std::string(kSummaryColumns) + "WHERE user_id = ?");
    s.bind(1, userId);
    if (s.row()) return readSummary(s);
    return std::nullopt;
}

// 0 means that nobody has the rank; SQLite numbers new players from 1.
int PlayerStore::playerByRank(int serverId, int rank) {
    Hold hold(*this);
    Statement s(*statements_, "SELECT user_id FROM players WHERE server_id = ? AND pvp_rank = ?");
    s.bind(1, serverId).bind(2, rank);
    return s.row() ? static_cast<int>(s.integer(0)) : 0;
}

int PlayerStore::maxRank(int serverId) {
    Hold hold(*this);
    // MAX over no rows is NULL, which IFNULL turns into 0. A server whose players all have rank -1
    // gives -1.
    Statement s(*statements_, "SELECT IFNULL(MAX(pvp_rank), 0) FROM players WHERE server_id = ?");
    s.bind(1, serverId);
    return s.row() ? static_cast<int>(s.integer(0)) : 0;
}

// One row per channel account: a repeated check replaces the time and so restarts the window.
bool PlayerStore::recordVerification(const std::string& channelAccount, int64_t now) {
    Hold hold(*this);
    return Statement(*statements_, "INSERT OR REPLACE INTO verifications(channel_account, at) VALUES(?,?)")
        .bind(1, channelAccount)
        .bind(2, now)
        .run();
}

bool PlayerStore::takeVerification(const std::string& channelAccount, int64_t now, int windowSeconds) {
    Hold hold(*this);
    // The delete is both check and use, so a verification cannot be taken twice. Both ends are
    // inclusive: with now = 1000 and a window of 300, times 700 to 1000 are accepted, while 699 or
    // 1001 matches nothing and the row stays.
    Statement s(*statements_, "DELETE FROM verifications WHERE channel_account = ? AND at >= ? AND at <= ?");
    s.bind(1, channelAccount).bind(2, now - windowSeconds).bind(3, now);
    return s.run() && sqlite3_changes(db_) == 1;
}

bool PlayerStore::createOrder(const OrderRow& order, int64_t now) {
    Hold hold(*this);
    Statement s(*statements_,
                "INSERT INTO orders(order_num, user_id, pay_code, fee, status, created) VALUES(?,?,?,?,?,?)");
    s.bind(1, order.orderNum).bind(2, order.userId).bind(3, order.payCode).bind(4, order.fee).bind(5, order.status);
    s.bind(6, now);
    // order_num is the primary key, so a repeated order number returns false and leaves the first
    // order unchanged.
    return s.run();
}

std::optional<OrderRow> PlayerStore::order(const std::string& orderNum) {
    Hold hold(*this);
    Statement s(*statements_, "SELECT order_num, user_id, pay_code, fee, status FROM orders WHERE order_num = ?");
    s.bind(1, orderNum);
    if (!s.row()) return std::nullopt;
    return OrderRow{s.text(0), static_cast<int>(s.integer(1)), static_cast<int>(s.integer(2)),
                    static_cast<int>(s.integer(3)), static_cast<int>(s.integer(4))};
}

// True means that the update ran, even when no order has this number; a caller that needs to know
// looks the order up first.
bool PlayerStore::setOrderStatus(const std::string& orderNum, int status) {
    Hold hold(*this);
    return Statement(*statements_, "UPDATE orders SET status = ? WHERE order_num = ?")
        .bind(1, status)
        .bind(2, orderNum)
        .run();
}

bool PlayerStore::useGiftCode(int userId, const std::string& code) {
    Hold hold(*this);
    // OR IGNORE turns a repeated (user_id, code) pair into a success that changes no row. The
    // first use by player 7 changes one row and returns true, the second changes none and returns
    // false. Inside a transaction a rollback makes the code usable again.
    Statement s(*statements_, "INSERT OR IGNORE INTO gift_codes_used(user_id, code) VALUES(?,?)");
    s.bind(1, userId).bind(2, code);
    return s.run() && sqlite3_changes(db_) == 1;
}

} // namespace devserver
