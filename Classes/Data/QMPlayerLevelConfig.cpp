/*
 * Maps the level table's columns; the level column also fills the member used as key, so lookups
 * go by level.
 */
#include "Classes/Data/QMPlayerLevelConfig.h"

namespace {
const QMRecordLayout<PlayerLevel_Info> kLayout{
    {"level", &PlayerLevel_Info::level},
    {"hp", &PlayerLevel_Info::hp},
    {"storyPowerMax", &PlayerLevel_Info::storyPowerMax},
    {"pvpPowerMax", &PlayerLevel_Info::pvpPowerMax},
};
} // namespace

QMPlayerLevelConfig::QMPlayerLevelConfig() : QMKeyedTable("data/SD_PlayerLevelConfig.json", kLayout) {}
