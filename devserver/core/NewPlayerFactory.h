#pragma once
// The state a player starts with on a server, built from the sample data: the first heroes of the hero
// table in both teams, one item of each equipment slot, open first stages, full power, starting
// currencies, every quest active, both shops stocked, and zeroed records. Also builds the arena's
// guards, the stored teams a new server's arena is seeded with.

#include "devserver/core/PlayerSession.h"

namespace devserver {

class NewPlayerFactory {
public:
    static constexpr int kStartingHeroes = 3;
    static constexpr int kStartGold = 10000;
    static constexpr int kStartDiamond = 500;
    static constexpr int kStartSweepTickets = 5;

    // Fills session.state for the player of session.row.
    static void create(PlayerSession& session, const std::string& nickName);
    // A guard of the arena at the given rank: stronger heroes for better ranks.
    static void createGuard(PlayerSession& session, int rank);

    // New goods for a shop, drawn from the equipment and hero tables.
    static void stockShop(PlayerSession& session, int shopType);
};

} // namespace devserver
