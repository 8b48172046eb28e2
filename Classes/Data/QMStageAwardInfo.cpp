/*
 * Describes reward entries as flat integer rows and leaves reading, storage in id order and lookup
 * to the keyed base.
 */
#include "Classes/Data/QMStageAwardInfo.h"

namespace {
const QMRecordLayout<StageAward_Info> kLayout{
    {"id", &StageAward_Info::id},
    {"itemType", &StageAward_Info::itemType},
    {"itemSubType", &StageAward_Info::itemSubType},
    {"min", &StageAward_Info::min},
    {"max", &StageAward_Info::max},
};
} // namespace

QMStageAwardInfo::QMStageAwardInfo() : QMKeyedTable("data/SD_StageReward.json", kLayout) {}
