#pragma once

#include <memory>
#include <vector>

#include "Classes/Net/State/StateSingleton.h"
#include "struct.pb.h"

// The arena state the server sends: the opponent list (reply 30), the player's arena fight
// records (reply 31) and the flag that a new record exists (push 102). The lists own their
// records; the server-response logic empties a list with its clear operation and appends a
// copy of every record of the reply, in order.
//
// Main thread only.
class PvpNetData {
public:
    using PBPvpUserBaseInfo = VevovOveDede::HttpMessage::PBPvpUserBaseInfo;
    using PBPvpRecord = VevovOveDede::HttpMessage::PBPvpRecord;

    static PvpNetData* getInstance();
    // Destroys the instance; the next getInstance starts empty, flag down. For tests.
    static void resetInstance();

    // Set by the push of a new record; stays set for the rest of the process.
    bool m_HasNewRecord = false;
    std::vector<std::unique_ptr<PBPvpRecord>> m_PvpRecords;
    std::vector<std::unique_ptr<PBPvpUserBaseInfo>> m_PvpList;

    // The first entry of the opponent list with that userId, or null.
    PBPvpUserBaseInfo* getPvpListUserInfo(int userId);
    void addPvpListUser(const PBPvpUserBaseInfo& user);
    void addPvpRecord(const PBPvpRecord& record);

    void clearPvpList();
    void clearPvpRecord();
    // Both lists; the new-record flag stays.
    void clear();
    void load() {}

private:
    PvpNetData() = default;
    ~PvpNetData() = default;
    friend class StateSingleton<PvpNetData>;
    friend struct std::default_delete<PvpNetData>;
};
