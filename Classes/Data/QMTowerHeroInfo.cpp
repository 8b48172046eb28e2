/*
 * Lists the flat fields of a tower defender and passes them with the file path to the keyed base,
 * which does the loading. Keys must match the JSON names exactly.
 */
#include "Classes/Data/QMTowerHeroInfo.h"

namespace {
const QMRecordLayout<TowerHero_Info> kLayout{
    {"id", &TowerHero_Info::id},       {"heroId", &TowerHero_Info::heroId},
    {"level", &TowerHero_Info::level}, {"star", &TowerHero_Info::star},
    {"hp", &TowerHero_Info::hp},       {"atk", &TowerHero_Info::atk},
    {"pD", &TowerHero_Info::pD},       {"mD", &TowerHero_Info::mD},
    {"crit", &TowerHero_Info::crit},   {"critValue", &TowerHero_Info::critValue},
    {"dodge", &TowerHero_Info::dodge},
};
} // namespace

QMTowerHeroInfo::QMTowerHeroInfo() : QMKeyedTable("data/SD_TowerHero.json", kLayout) {}
