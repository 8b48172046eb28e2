/*
 * Loads skills through the keyed table base: the layout fills the plain fields, then readExtra
 * unpacks the attribute list that valueAt later scales by level.
 */
#include "Classes/Data/QMSkillInfo.h"

namespace {
const QMRecordLayout<Skill_Info> kLayout{
    {"id", &Skill_Info::id},
    {"name", &Skill_Info::name},
    {"luaName", &Skill_Info::luaName, QMValueKind::File},
    {"aniName", &Skill_Info::aniName},
    {"atkType", &Skill_Info::atkType},
    {"skillType", &Skill_Info::skillType},
    {"soundId", &Skill_Info::soundId},
    {"cd", &Skill_Info::cd},
    {"cost", &Skill_Info::cost},
    {"desc", &Skill_Info::desc},
};
} // namespace

QMSkillInfo::QMSkillInfo() : QMKeyedTable("data/SD_Skill.json", kLayout) {}

float Skill_Info::valueAt(int index, int level) const {
    if (index < 0 || size_t(index) >= attributes.size()) return 0.0f;
    const auto& a = attributes[size_t(index)];
    // Level 1 gives the base itself; base 10 with step 2 gives 14 at level 3.
    return a.baseVal + float(level - 1) * a.stepVal;
}

bool QMSkillInfo::readExtra(const rapidjson::Value& row, Skill_Info& record, const QMRowContext& ctx) {
    rapidjson::Document doc;
    auto got = QMTableReader::readEmbedded(row, "attribute", QMTableReader::Shape::Array, ctx, doc);
    // A skill without attribute text is kept with an empty list; malformed text drops the row.
    if (got != QMTableReader::Embedded::Parsed) return got == QMTableReader::Embedded::Absent;
    for (const auto& a : doc.GetArray()) {
        // An entry that is no object still adds a zero pair, so later indexes hold.
        record.attributes.push_back({QMTableReader::getNumber(a, "baseVal"), QMTableReader::getNumber(a, "stepVal")});
    }
    return true;
}
