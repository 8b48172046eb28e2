/*
 * Loads the pay codes by id and lists a shop's rows on request by scanning the whole table; the
 * list is new, but its pointers still belong to the table.
 */
#include "Classes/Data/QMPayCodeInfo.h"

#include <algorithm>

namespace {
const QMRecordLayout<PayCodeConfig> kLayout{
    {"id", &PayCodeConfig::id},
    {"payid_android", &PayCodeConfig::payid_android},
    {"payid_ios", &PayCodeConfig::payid_ios},
    {"shopId", &PayCodeConfig::shopId},
    {"itemType", &PayCodeConfig::itemType},
    {"itemSubType", &PayCodeConfig::itemSubType},
    {"count", &PayCodeConfig::count},
    {"price", &PayCodeConfig::price},
    {"desc", &PayCodeConfig::desc},
};
} // namespace

QMPayCodeInfo::QMPayCodeInfo() : QMKeyedTable("data/SD_PayCode.json", kLayout) {}

std::vector<PayCodeConfig*> QMPayCodeInfo::getInfoByShopId(int shopId) const {
    std::vector<PayCodeConfig*> rows;
    for (const auto& [id, row] : m_records) {
        if (row->shopId == shopId) rows.push_back(row.get());
    }
    // The hash map has no fixed order, so the sort makes the result repeatable; ids are unique
    // here, leaving no ties.
    std::sort(rows.begin(), rows.end(), [](const PayCodeConfig* a, const PayCodeConfig* b) { return a->id < b->id; });
    return rows;
}
