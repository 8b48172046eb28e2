#include "Classes/Data/QMEquipmentInfo.h"

namespace {
const QMRecordLayout<Equipment_Info> kLayout{
    {"id", &Equipment_Info::id},           {"name", &Equipment_Info::name}, {"desc", &Equipment_Info::desc},
    {"atkType", &Equipment_Info::atkType}, {"rare", &Equipment_Info::rare}, {"type", &Equipment_Info::type},
};
} // namespace

QMEquipmentInfo::QMEquipmentInfo() : QMKeyedTable("data/SD_Equip.json", kLayout) {}

bool QMEquipmentInfo::readExtra(const rapidjson::Value& row, Equipment_Info& record, const QMRowContext& ctx)
{
    std::string text = QMTableReader::getText(row, "property");
    if (text.empty()) return true;
    rapidjson::Document doc;
    if (!QMTableReader::parseEmbedded(text, doc) || !doc.IsArray()) {
        ctx.reject("property", "is not a JSON array");
        return false;
    }
    for (const auto& p : doc.GetArray()) {
        record.properties.push_back({QMTableReader::getInt(p, "propType"), QMTableReader::getNumber(p, "value")});
    }
    return true;
}
