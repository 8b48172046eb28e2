#pragma once
// The server's storage: accounts, players per server with their state parts, publisher verifications,
// pay orders and used gift codes, in one SQLite database (a file, or in memory). Every value reaches
// SQL as a bound parameter; statements are prepared once per connection and kept. A database file is
// written ahead (WAL) with full syncs. Not thread-safe: the game service calls it under its own lock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    bool begin();
    bool commit();
    void rollback();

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

    sqlite3* db_ = nullptr;
    std::unique_ptr<StatementCache> statements_;
};

} // namespace devserver
