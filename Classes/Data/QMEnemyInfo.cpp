/*
 * Loads enemies in two steps: the layout fills the plain columns, then readExtra parses the JSON
 * text held in the "skillId" column into a list of skills with their parameters. The same parser
 * serves parseSkillInfo for text from elsewhere. Broken skill text costs an enemy its skills but
 * not its record.
 */
#include "Classes/Data/QMEnemyInfo.h"

#include "engine/base/Log.h"

namespace {
// "skillId" is left out because it holds JSON text, not a plain value; readExtra handles it.
const QMRecordLayout<Enemy_Info> kLayout{
    {"id", &Enemy_Info::id},
    {"name", &Enemy_Info::name},
    {"roleAniId", &Enemy_Info::roleAniId},
    {"atkPriority", &Enemy_Info::atkPriority},
    {"actionType", &Enemy_Info::actionType},
    {"bulletId", &Enemy_Info::bulletId},
    {"atkType", &Enemy_Info::atkType},
    {"moveSpeed", &Enemy_Info::moveSpeed},
    {"atkInterval", &Enemy_Info::atkInterval},
    {"critRate", &Enemy_Info::critRate},
    {"critValue", &Enemy_Info::critValue},
    {"magicArmor", &Enemy_Info::magicArmor},
    {"physicsArmor", &Enemy_Info::physicsArmor},
    {"dodge", &Enemy_Info::dodge},
    {"atkRange", &Enemy_Info::atkRange},
    {"desc", &Enemy_Info::desc},
};
} // namespace

QMEnemyInfo::QMEnemyInfo() : QMKeyedTable("data/SD_Enemy.json", kLayout) {}

namespace {
// Returns false only for text that is not JSON. Valid JSON of another shape, such as an object,
// counts as read and adds no skills.
bool readSkills(const std::string& text, std::vector<EnemySkillInfo>& skills) {
    rapidjson::Document doc;
    if (!QMTableReader::parseEmbedded(text, doc)) return false;
    if (!doc.IsArray()) return true;
    for (const auto& entry : doc.GetArray()) {
        if (!entry.IsObject()) continue;
        EnemySkillInfo skill;
        skill.skillId = QMTableReader::getInt(entry, "skillId");
        auto params = entry.FindMember("params");
        if (params != entry.MemberEnd() && params->value.IsArray()) {
            for (const auto& p : params->value.GetArray()) {
                // An entry with idx 1, baseValue 10 and stepValue 2 becomes params[1] = (10, 2).
                // emplace keeps the first entry when an idx is repeated.
                skill.params.emplace(
                    QMTableReader::getInt(p, "idx"),
                    std::make_pair(QMTableReader::getNumber(p, "baseValue"), QMTableReader::getNumber(p, "stepValue")));
            }
        }
        // A skill without a "params" array is still added, with an empty map.
        skills.push_back(std::move(skill));
    }
    return true;
}
} // namespace

std::vector<EnemySkillInfo> QMEnemyInfo::parseSkillInfo(const std::string& text) {
    std::vector<EnemySkillInfo> skills;
    if (!readSkills(text, skills)) skills.clear();
    return skills;
}

bool QMEnemyInfo::readExtra(const rapidjson::Value& row, Enemy_Info& record, const QMRowContext& ctx) {
    std::string text = QMTableReader::getText(row, "skillId");
    // No text means an enemy without skills, which is normal and not logged.
    if (text.empty()) return true;
    if (!readSkills(text, record.skills)) {
        record.skills.clear();
        // The file name is printed by its length, so it needs no terminating null.
        engine::logError("%.*s: row %d: \"skillId\" is not valid JSON, enemy %d kept without skills",
                         int(ctx.file.size()), ctx.file.data(), ctx.row, record.id);
    }
    return true;
}
