#include "Classes/Data/QMTowerLayerInfo.h"

#include "Classes/Data/QMFieldText.h"
#include "engine/base/Log.h"

namespace {
const QMRecordLayout<TowerLayer_Info> kLayout{
    {"id", &TowerLayer_Info::id},
};
} // namespace

QMTowerLayerInfo::QMTowerLayerInfo() : QMListTable("data/SD_TowerLayer.json", kLayout) {}

bool QMTowerLayerInfo::readExtra(const rapidjson::Value& row, TowerLayer_Info& record, const QMRowContext& ctx) {
    record.rewards = QMFieldText::rewards(QMTableReader::getText(row, "rewards"));
    // Floors are found by position, so a floor with a broken defender list is
    // kept (without defenders) rather than shifting every floor above it.
    rapidjson::Document doc;
    if (!QMTableReader::parseEmbedded(QMTableReader::getText(row, "battleArray"), doc) || !doc.IsArray()) {
        engine::logError("%.*s: row %d: \"battleArray\" is not a JSON array, floor %d kept without defenders",
                         int(ctx.file.size()), ctx.file.data(), ctx.row, record.id);
        return true;
    }
    for (const auto& id : doc.GetArray()) record.battleArray.push_back(QMTableReader::toInt(id));
    return true;
}
