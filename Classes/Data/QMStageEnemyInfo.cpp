/*
 * Loads enemy strength into a two-level map and looks it up by group, then enemy. It runs its own
 * row loop instead of using the keyed base, since a record is found by two keys.
 */
#include "Classes/Data/QMStageEnemyInfo.h"

#include "Classes/Data/QMRecordLayout.h"

namespace {
const QMRecordLayout<EnemyValue> kLayout{
    {"id", &EnemyValue::id},
    {"groupId", &EnemyValue::groupId},
    {"enemyId", &EnemyValue::enemyId},
    {"enemyLv", &EnemyValue::enemyLv},
    {"enemyHp", &EnemyValue::enemyHp},
    {"enemyAtk", &EnemyValue::enemyAtk},
    {"enemyExp", &EnemyValue::enemyExp},
    {"enemyCoin", &EnemyValue::enemyCoin},
};
} // namespace

void QMStageEnemyInfo::load() { ReadStageEnemyInfoFromCSVFile("data/SD_StageEnemyConfig.json"); }

bool QMStageEnemyInfo::ReadStageEnemyInfoFromCSVFile(const std::string& path) {
    clear();
    return QMTableReader::forEachRow(path, [this](const rapidjson::Value& row, const QMRowContext& ctx) {
        auto record = std::make_unique<EnemyValue>();
        kLayout.read(row, *record, ctx);
        Group& group = m_groups[record->groupId];
        // The first row of a group and enemy pair wins; emplace leaves it in place and a later
        // duplicate is freed without a log line.
        group.emplace(record->enemyId, std::move(record));
        return true;
    });
}

EnemyValue* QMStageEnemyInfo::getEnemyValue(int groupId, int enemyId) const {
    auto g = m_groups.find(groupId);
    if (g == m_groups.end()) return nullptr;
    auto e = g->second.find(enemyId);
    return e == g->second.end() ? nullptr : e->second.get();
}
