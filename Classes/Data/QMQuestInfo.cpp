/*
 * Builds quest records from plain columns plus two embedded JSON objects and a reward text.
 * readExtra handles the target, then the rewards, then the jump, and returns false as soon as
 * either object is rejected. An object that is neither parsed nor rejected leaves the record's
 * defaults: target 0, no jump.
 */
#include "Classes/Data/QMQuestInfo.h"

#include "Classes/Data/QMFieldText.h"

namespace {
const QMRecordLayout<Quest_Info> kLayout{
    {"id", &Quest_Info::id},     {"type", &Quest_Info::type},         {"name", &Quest_Info::name},
    {"desc", &Quest_Info::desc}, {"priority", &Quest_Info::priority},
};
} // namespace

QMQuestInfo::QMQuestInfo() : QMKeyedTable("data/SD_Quest.json", kLayout) {}

bool QMQuestInfo::readExtra(const rapidjson::Value& row, Quest_Info& record, const QMRowContext& ctx) {
    using Embedded = QMTableReader::Embedded;
    rapidjson::Document targetDoc;
    Embedded got = QMTableReader::readEmbedded(row, "target", QMTableReader::Shape::Object, ctx, targetDoc);
    if (got == Embedded::Rejected) return false;
    if (got == Embedded::Parsed) {
        const rapidjson::Document& doc = targetDoc;
        if (QMTableReader::getInt(doc, "type") == 1) {
            record.target = 1;
        } else {
            auto args = doc.FindMember("args");
            // The checks run left to right, so the first element is touched only in a non-empty
            // array: args of [30, 2] give 30, an empty list 0.
            bool hasFirst = args != doc.MemberEnd() && args->value.IsArray() && !args->value.Empty();
            record.target = hasFirst ? QMTableReader::toInt(args->value[0]) : 0;
        }
    }

    record.rewards = QMFieldText::rewards(QMTableReader::getText(row, "reward"));

    rapidjson::Document doc;
    got = QMTableReader::readEmbedded(row, "jumpTarget", QMTableReader::Shape::Object, ctx, doc);
    if (got == Embedded::Rejected) return false;
    if (got == Embedded::Parsed) {
        // Set for a parsed object even if it has no args, which then stay empty.
        record.hasJump = true;
        record.scene = QMTableReader::getText(doc, "scene");
        auto args = doc.FindMember("args");
        if (args != doc.MemberEnd() && args->value.IsArray()) {
            for (const auto& a : args->value.GetArray()) record.args.push_back(QMTableReader::toInt(a));
        }
    }
    return true;
}
