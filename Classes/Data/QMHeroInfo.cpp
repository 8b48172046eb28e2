/*
 * Describes how a hero row becomes a record: the layout covers the plain columns, two armor values
 * among them read as Whole, and readExtra gathers the three skill columns into one list.
 */
#include "Classes/Data/QMHeroInfo.h"

namespace {
const QMRecordLayout<Hero_Info> kLayout{
    {"id", &Hero_Info::id},
    {"name", &Hero_Info::name},
    {"roleAniId", &Hero_Info::roleAniId},
    {"rare", &Hero_Info::rare},
    {"initStar", &Hero_Info::initStar},
    {"atkType", &Hero_Info::atkType},
    {"hp", &Hero_Info::hp},
    {"atkValue", &Hero_Info::atkValue},
    {"atkInterval", &Hero_Info::atkInterval},
    {"critRate", &Hero_Info::critRate},
    {"critValue", &Hero_Info::critValue},
    {"magicArmor", &Hero_Info::magicArmor, QMValueKind::Whole},
    {"physicsArmor", &Hero_Info::physicsArmor, QMValueKind::Whole},
    {"dodge", &Hero_Info::dodge},
    {"atkRange", &Hero_Info::atkRange},
    {"atkSoundId", &Hero_Info::atkSoundId},
    {"bulletId", &Hero_Info::bulletId},
    {"desc", &Hero_Info::desc},
};
} // namespace

QMHeroInfo::QMHeroInfo() : QMKeyedTable("data/SD_Hero.json", kLayout) {}

bool QMHeroInfo::readExtra(const rapidjson::Value& row, Hero_Info& record, const QMRowContext&) {
    // Assigns three entries in a fixed order, so the position tells the slot: index 0 is the main
    // skill, 1 and 2 the sub skills.
    record.skills = {QMTableReader::getInt(row, "mainSkillId"), QMTableReader::getInt(row, "subSkillId1"),
                     QMTableReader::getInt(row, "subSkillId2")};
    return true;
}
