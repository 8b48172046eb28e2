/*
 * Loads the VIP rows through the shared list table and answers the points a level needs.
 */
#include "Classes/Data/QMVipConfig.h"

#include "Classes/Data/QMFieldText.h"

namespace {
const QMRecordLayout<Vip_Info> kLayout{
    {"level", &Vip_Info::level},
    {"pointLine", &Vip_Info::pointLine},
};
} // namespace

QMVipConfig::QMVipConfig() : QMListTable("data/SD_VipConfig.json", kLayout) {}

// Handles the two columns that must be parsed from text into lists.
bool QMVipConfig::readExtra(const rapidjson::Value& row, Vip_Info& record, const QMRowContext&) {
    record.giftRewards = QMFieldText::rewards(QMTableReader::getText(row, "giftRewards"));
    record.descParts = QMFieldText::richText(QMTableReader::getText(row, "desc"));
    return true;
}

int QMVipConfig::getVipNeed(int level) const {
    const Vip_Info* info = getInfoByLevel(level);
    // The 0 for level 0 makes getCurVipLvNeed(1) equal level 1's whole threshold.
    return info ? info->pointLine : 0;
}
