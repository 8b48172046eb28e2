/*
 * Fills equipment records from plain columns through the layout, then adds the properties from a
 * JSON array embedded in the row.
 */
#include "Classes/Data/QMEquipmentInfo.h"

namespace {
const QMRecordLayout<Equipment_Info> kLayout{
    {"id", &Equipment_Info::id},           {"name", &Equipment_Info::name}, {"desc", &Equipment_Info::desc},
    {"atkType", &Equipment_Info::atkType}, {"rare", &Equipment_Info::rare}, {"type", &Equipment_Info::type},
};
} // namespace

QMEquipmentInfo::QMEquipmentInfo() : QMKeyedTable("data/SD_Equip.json", kLayout) {}

bool QMEquipmentInfo::readExtra(const rapidjson::Value& row, Equipment_Info& record, const QMRowContext& ctx) {
    rapidjson::Document doc;
    auto got = QMTableReader::readEmbedded(row, "property", QMTableReader::Shape::Array, ctx, doc);
    // A missing "property" is fine and leaves the list empty; text that is present but unusable
    // makes the row report failure.
    if (got != QMTableReader::Embedded::Parsed) return got == QMTableReader::Embedded::Absent;
    for (const auto& p : doc.GetArray()) {
        // Properties keep file order, and a repeated propType stays as a separate entry.
        record.properties.push_back({QMTableReader::getInt(p, "propType"), QMTableReader::getNumber(p, "value")});
    }
    return true;
}
