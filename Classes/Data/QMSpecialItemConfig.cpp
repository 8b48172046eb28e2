/*
 * Maps three plain fields per item row; no readExtra is needed as nothing is nested.
 */
#include "Classes/Data/QMSpecialItemConfig.h"

namespace {
const QMRecordLayout<SpecialItem_Info> kLayout{
    {"id", &SpecialItem_Info::id},
    {"name", &SpecialItem_Info::name},
    {"desc", &SpecialItem_Info::desc},
};
} // namespace

QMSpecialItemConfig::QMSpecialItemConfig() : QMKeyedTable("data/SD_SpecialItem.json", kLayout) {}
