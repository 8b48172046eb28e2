#pragma once

// Two questions over the arena state and the player's profile. Holds nothing.
class PvpNetDataHelper {
public:
    static PvpNetDataHelper* getInstance();

    // True once the server pushed a new record, or while an unread record names the
    // player as defender. A new record in which the player attacked does not count.
    bool hasNewRecord() const;
    // Index of the player's own entry in the opponent list; 0 when it is missing (or when
    // the profile has not arrived).
    int getPlayerPosInPvpList() const;

private:
    PvpNetDataHelper() = default;
};
