/*
 * Maps sound ids to file names; the path and layout go to the base.
 */
#include "Classes/Data/QMSoundInfo.h"

namespace {
const QMRecordLayout<Sound_Info> kLayout{
    {"id", &Sound_Info::id},
    {"fileName", &Sound_Info::fileName, QMValueKind::File},
};
} // namespace

QMSoundInfo::QMSoundInfo() : QMKeyedTable("data/SD_Sound.json", kLayout) {}
