#pragma once
// The server's storage: accounts, players per server with their state parts, publisher verifications,
// pay orders and used gift codes, in one SQLite database (a file, or in memory). Every value reaches
// SQL as a bound parameter; statements are prepared once per connection and kept. A database file is
// written ahead (WAL) with full syncs.
//
// Thread-safe: one connection, held by one thread at a time. Each call holds it while it runs; a
// transaction holds it from its beginning to its commit or rollback, so no other thread's statement
// falls inside it. Parsing and serialising state parts happens outside the hold.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pthread.h>

#include "devserver/core/PlayerState.h"

struct sqlite3;

namespace devserver {

struct AccountRow {
    int64_t id = 0;
    std::string guid;
    std::string login;
    std::string passwordHash;
    int lastServer = 0;
};

struct PlayerRow {
    int userId = 0;
    int64_t accountId = 0; // 0 for the arena's guards, which belong to no account
    int serverId = 0;
    std::string cookie;
    std::string pending; // the battle started and not yet submitted, "" for none
    int64_t dailyDay = 0; // day number of the last daily reset
    bool newPvp = false; // someone fought this player since the last reply
};

// What lists and rank pages show of a player, kept beside the state so they need not load it.
struct PlayerSummary {
    int userId = 0;
    int64_t accountId = 0;
    std::string nick;
    int level = 1;
    int vip = 0;
    int stars = 0;
    int64_t storyCe = 0;
    int64_t pvpCe = 0;
    int pvpRank = -1;
    int portrait = 0;
    int64_t monthCardEnd = 0;
};

struct OrderRow {
    std::string orderNum;
    int userId = 0;
    int payCode = 0;
    int fee = 0;
    int status = 0;
};

class PlayerStore {
public:
    PlayerStore();
    ~PlayerStore();
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    // Opens (creating when needed) the database and its tables; false with a logged error on failure.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // A transaction of the calling thread. begin() starts it now; beginOnFirstUse() starts it at the
    // thread's next call of the store, so that a request which turns out to read and write nothing never
    // holds the connection. commit() or rollback() ends either (a transaction never started commits as
    // a success). A failed start makes every call until the end fail and commit() return false.
    bool begin();
    void beginOnFirstUse();
    bool commit();
    void rollback();

    // Holds the connection for the calling thread over several calls, so that no other thread's
    // writes fall between them; inside a transaction it changes nothing.
    class Hold {
    public:
        explicit Hold(PlayerStore& store);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        PlayerStore& store_;
        bool locked_ = false;
    };

    // Accounts. Creation returns false when the login name is taken.
    bool createAccount(const std::string& guid, const std::string& login, const std::string& passwordHash,
                       const std::string& phone, const std::string& channel, const std::string& channelAccount,
                       const std::string& imei, int64_t now);
    std::optional<AccountRow> accountByGuid(const std::string& guid);
    std::optional<AccountRow> accountByLogin(const std::string& login);
    std::optional<AccountRow> accountByChannel(const std::string& channel, const std::string& channelAccount);
    // Gives a guest account a login and detaches it from its device; false when the name is taken or the
    // account already has one.
    bool bindAccount(int64_t accountId, const std::string& login, const std::string& passwordHash,
                     const std::string& phone);
    void setLastServer(int64_t accountId, int serverId);

    // Players.
    std::optional<PlayerRow> player(int64_t accountId, int serverId);
    std::optional<PlayerRow> playerById(int userId);
    // Creates the player with its whole state; the new user id, or 0 on failure.
    int createPlayer(int64_t accountId, int serverId, const PlayerState& state, int pvpRank);
    bool setCookie(int userId, const std::string& cookie);
    bool setPending(int userId, const std::string& pending);
    bool setDailyDay(int userId, int64_t day);
    bool setNewPvp(int userId, bool value);
    bool setPvpRank(int userId, int rank);

    // Reads every stored part into state; false when the player has none or a part does not parse.
    bool loadState(int userId, PlayerState& state);
    // The player's row (null when there is none) and its state as loadState reads it, at one moment.
    // What was read is kept in memory and handed out again (a copy) until the player's row or parts are
    // written; a write in a transaction forgets it again when the transaction ends, committed or not. The
    // caller must hold the player, so that nothing writes it between the read and the keeping.
    bool loadPlayer(int userId, std::optional<PlayerRow>& row, PlayerState& state);
    // Writes the given parts and the player's summary. Call inside begin()/commit().
    bool saveState(int userId, const PlayerState& state, const std::vector<int>& parts);

    std::vector<PlayerSummary> playersOnServer(int serverId);
    std::vector<PlayerSummary> playersOfAccount(int64_t accountId, std::vector<int>* serverIds);
    std::optional<PlayerSummary> summary(int userId);
    int playerByRank(int serverId, int rank);
    int maxRank(int serverId);

    // Publisher verifications: recorded by the sid check, taken once by request 72 within the window.
    bool recordVerification(const std::string& channelAccount, int64_t now);
    bool takeVerification(const std::string& channelAccount, int64_t now, int windowSeconds);

    // Pay orders.
    bool createOrder(const OrderRow& order, int64_t now);
    std::optional<OrderRow> order(const std::string& orderNum);
    bool setOrderStatus(const std::string& orderNum, int status);

    // False when the player has used the code before.
    bool useGiftCode(int userId, const std::string& code);

    // The prepared statements of the open connection (PlayerStore.cpp).
    struct StatementCache;

private:
    bool exec(const char* sql);
    bool readParts(int userId, std::vector<std::pair<int, std::string>>& out);
    // A write to the player's row or parts: its kept copy is stale.
    void wrote(int userId);
    void forgetWritten();
    bool heldByThisThread() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    void acquire();
    void release();
    bool startTransaction();

    sqlite3* db_ = nullptr;
    std::unique_ptr<StatementCache> statements_;
    pthread_mutex_t mutex_; // adaptive: held for microseconds, a waiter spins briefly before it sleeps
    std::atomic<std::thread::id> owner_{};
    bool inTransaction_ = false; // owner only
    std::vector<int> written_; // players written by the transaction in progress (owner only)

    // The last committed row and state of players read by loadPlayer.
    struct Kept {
        PlayerRow row;
        PlayerState state;
    };
    std::shared_mutex keptMutex_;
    std::unordered_map<int, std::shared_ptr<const Kept>> kept_;
};

} // namespace devserver
