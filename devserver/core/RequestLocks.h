#pragma once
// Which requests run at the same time. Requests of different players do; the requests of one player run
// one after another, in the order they take the player's lock, so none of them loses what another
// changed; a request that changes a second player (an arena result) holds both players, taken in a fixed
// order so that two such requests never wait for each other. A request that is not a player's (logins,
// entering a server, the publisher's calls) runs alone, and waiting ones go before new players' requests.
//
// Players share locks by user id modulo kStripes: two players on one lock only wait for each other, and
// ids from outside (an arena target that does not exist) cost no memory.

#include <array>
#include <mutex>

#include <pthread.h>

namespace devserver {

class RequestLocks {
public:
    static constexpr int kStripes = 1024;

    RequestLocks();
    ~RequestLocks();
    RequestLocks(const RequestLocks&) = delete;
    RequestLocks& operator=(const RequestLocks&) = delete;

    // Runs beside other players' requests; the player's lock is taken later with holdPlayers().
    class Shared {
    public:
        explicit Shared(RequestLocks& locks);
        ~Shared();
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;

    private:
        RequestLocks& locks_;
    };

    // Runs with no other request.
    class Alone {
    public:
        explicit Alone(RequestLocks& locks);
        ~Alone();
        Alone(const Alone&) = delete;
        Alone& operator=(const Alone&) = delete;

    private:
        RequestLocks& locks_;
    };

    // The locks of one player, or of two (other 0: none); held inside a Shared.
    class Players {
    public:
        Players(RequestLocks& locks, int userId, int otherUserId = 0);
        ~Players();
        Players(const Players&) = delete;
        Players& operator=(const Players&) = delete;

    private:
        std::mutex* first_ = nullptr;
        std::mutex* second_ = nullptr;
    };

private:
    // Each lock on its own cache line: neighbouring user ids are served on different cores.
    struct alignas(64) Stripe {
        std::mutex mutex;
    };

    std::mutex& stripe(int userId);

    pthread_rwlock_t server_;
    std::array<Stripe, kStripes> stripes_;
};

} // namespace devserver
