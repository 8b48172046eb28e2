/*
 * Loads dungeon rows in two steps, the layout for its own three fields and StageBase::readFrom for
 * the shared ones, and finds them by type and difficulty.
 */
#include "Classes/Data/QMStageDungeonInfo.h"

namespace {
const QMRecordLayout<StageDungeon_Info> kLayout{
    {"id", &StageDungeon_Info::id},
    {"type", &StageDungeon_Info::type},
    {"difficult", &StageDungeon_Info::difficult},
};
} // namespace

QMStageDungeonInfo::QMStageDungeonInfo() : QMKeyedTable("data/SD_StageDungeon.json", kLayout) {}

bool QMStageDungeonInfo::readExtra(const rapidjson::Value& row, StageDungeon_Info& record, const QMRowContext& ctx) {
    return record.readFrom(row, ctx);
}

StageDungeon_Info* QMStageDungeonInfo::getDungeonInfo(int dungeonType, int difficult) const {
    // The map is keyed by id, so this pair needs a scan.
    for (const auto& [id, dungeon] : m_records) {
        if (dungeon->type == dungeonType && dungeon->difficult == difficult) return dungeon.get();
    }
    return nullptr;
}
