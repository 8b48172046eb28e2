/*
 * Binds the weighted rows to a list table; clear() zeroes the weight total too, so it cannot
 * outlive the rows.
 */
#include "Classes/Data/QMGashPropInfo.h"

namespace {
const QMRecordLayout<GashProp_Info> kLayout{
    {"id", &GashProp_Info::id},
    {"itemSetGroupId", &GashProp_Info::itemSetGroupId},
    {"weight", &GashProp_Info::weight},
};
} // namespace

QMGashPropInfo::QMGashPropInfo() : QMListTable("data/SD_GashProb.json", kLayout) {}

void QMGashPropInfo::clear() {
    QMListTable::clear();
    m_totalWeight = 0;
}
