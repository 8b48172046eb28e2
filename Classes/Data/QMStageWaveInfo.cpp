/*
 * Loads waves whose groups arrive as JSON text inside a row field. The layout reads the plain
 * fields, then readExtra parses that text and builds one group per array entry, each with a map
 * from place to enemy.
 */
#include "Classes/Data/QMStageWaveInfo.h"

#include <cstdlib>

#include "engine/base/NumberCast.h"
#include "engine/platform/FileUtils.h"

namespace {
const QMRecordLayout<Wave_Info> kLayout{
    {"id", &Wave_Info::id},
    {"waveInterval", &Wave_Info::waveInterval},
};

// Place ids are member names written in decimal; leading digits count.
int placeId(const rapidjson::Value& name) { return name.IsString() ? engine::parseIntSaturating(name.GetString()) : 0; }
} // namespace

QMStageWaveInfo::QMStageWaveInfo() : QMKeyedTable("data/SD_StageWave.json", kLayout) {}

bool QMStageWaveInfo::readExtra(const rapidjson::Value& row, Wave_Info& record, const QMRowContext& ctx) {
    rapidjson::Document doc;
    auto got = QMTableReader::readEmbedded(row, "tmxParam", QMTableReader::Shape::Array, ctx, doc);
    if (got != QMTableReader::Embedded::Parsed) return got == QMTableReader::Embedded::Absent;
    for (const auto& g : doc.GetArray()) {
        Group_Info group;
        group.tmxName = QMTableReader::getText(g, "tmxName");
        // An empty map name passes, but one bad name rejects the whole wave, not just its group.
        if (!group.tmxName.empty() && !engine::FileUtils::isSafeRelativePath(group.tmxName)) {
            ctx.reject("tmxParam", "names an unsafe tile map");
            return false;
        }
        auto places = g.IsObject() ? g.FindMember("tmxParam") : g.MemberEnd();
        // A group whose places are missing or not an object is still added, with no places.
        if (g.IsObject() && places != g.MemberEnd() && places->value.IsObject()) {
            for (const auto& m : places->value.GetObject()) {
                // If two names give the same place number, the first enemy stays.
                group.places.emplace(placeId(m.name), QMTableReader::toInt(m.value));
            }
        }
        record.groups.push_back(std::move(group));
    }
    return true;
}
