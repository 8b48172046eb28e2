/*
 * Ties the JSON keys of the table file to the fields of Aoe_Info, for the keyed table base to
 * read.
 */
#include "Classes/Data/QMAoeInfo.h"

namespace {
const QMRecordLayout<Aoe_Info> kLayout{
    {"id", &Aoe_Info::id},
    {"aniResFile", &Aoe_Info::aniResFile, QMValueKind::File},
    {"aniLayer", &Aoe_Info::aniLayer},
    {"hitAniName", &Aoe_Info::hitAniName},
    {"anchorX", &Aoe_Info::anchorX},
    {"anchorY", &Aoe_Info::anchorY},
};
} // namespace

QMAoeInfo::QMAoeInfo() : QMKeyedTable("data/SD_Aoe.json", kLayout) {}
