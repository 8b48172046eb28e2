/*
 * Keeps the arena's opponents and fight records as heap copies in arrival order, behind one
 * instance made on first use.
 */
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Data/QMSingletons.h"

PvpNetData* PvpNetData::getInstance() { return StateSingleton<PvpNetData>::get(); }

void PvpNetData::resetInstance() { StateSingleton<PvpNetData>::reset(); }

PvpNetData::PBPvpUserBaseInfo* PvpNetData::getPvpListUserInfo(int userId) {
    for (const auto& user : m_PvpList) {
        if (user->userid() == userId) return user.get();
    }
    return nullptr;
}

// Each entry is its own allocation, so a pointer from getPvpListUserInfo survives further appends
// even when the vector grows; it dangles once clearPvpList runs.
void PvpNetData::addPvpListUser(const PBPvpUserBaseInfo& user) {
    m_PvpList.push_back(std::make_unique<PBPvpUserBaseInfo>(user));
}

void PvpNetData::addPvpRecord(const PBPvpRecord& record) {
    m_PvpRecords.push_back(std::make_unique<PBPvpRecord>(record));
}

void PvpNetData::clearPvpList() { m_PvpList.clear(); }

void PvpNetData::clearPvpRecord() { m_PvpRecords.clear(); }

void PvpNetData::clear() {
    clearPvpList();
    clearPvpRecord();
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"PvpNetData", QMSingletons::kNetState, &PvpNetData::resetInstance};
