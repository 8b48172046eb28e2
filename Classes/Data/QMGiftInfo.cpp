/*
 * Fills a gift pack's plain columns through the layout and its rewards through readExtra, which
 * turns the "reward" text into a list.
 */
#include "Classes/Data/QMGiftInfo.h"

#include "Classes/Data/QMFieldText.h"

namespace {
const QMRecordLayout<Gift_Info> kLayout{
    {"id", &Gift_Info::id},
    {"type", &Gift_Info::type},
    {"restTime", &Gift_Info::restTime},
    {"desc", &Gift_Info::desc},
};
} // namespace

QMGiftInfo::QMGiftInfo() : QMKeyedTable("data/SD_Gift.json", kLayout) {}

bool QMGiftInfo::readExtra(const rapidjson::Value& row, Gift_Info& record, const QMRowContext&) {
    record.rewards = QMFieldText::rewards(QMTableReader::getText(row, "reward"));
    return true;
}
