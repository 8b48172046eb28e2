/*
 * Answers by matching the arena lists against the profile's user id, reading both state singletons
 * afresh on each call.
 */
#include "Classes/Net/State/PvpNetDataHelper.h"

#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PvpNetData.h"

PvpNetDataHelper* PvpNetDataHelper::getInstance() {
    static PvpNetDataHelper instance;
    return &instance;
}

bool PvpNetDataHelper::hasNewRecord() const {
    PvpNetData* pvp = PvpNetData::getInstance();
    // The flag is tested before the profile, so a pushed record is reported even while m_BaseInfo
    // is null; the scan below needs the player's id and cannot run without it.
    if (pvp->m_HasNewRecord) return true;
    const auto& info = PlayerNetData::getInstance()->m_BaseInfo;
    if (!info) return false;
    for (const auto& record : pvp->m_PvpRecords) {
        if (record->isnew() && record->defuserid() == info->userid()) return true;
    }
    return false;
}

int PvpNetDataHelper::getPlayerPosInPvpList() const {
    const auto& info = PlayerNetData::getInstance()->m_BaseInfo;
    if (!info) return 0;
    const auto& list = PvpNetData::getInstance()->m_PvpList;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->userid() == info->userid()) return static_cast<int>(i);
    }
    return 0;
}
