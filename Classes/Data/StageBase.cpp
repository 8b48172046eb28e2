/*
 * Fills the part of a stage record that stages and dungeons share: plain columns first, then two
 * lists held as embedded JSON.
 */
#include "Classes/Data/StageBase.h"

bool StageBase::readFrom(const rapidjson::Value& row, const QMRowContext& ctx) {
    name = QMTableReader::getText(row, "name");
    desc = QMTableReader::getText(row, "desc");
    sceneFile = QMTableReader::getFileName(row, "sceneFile", ctx);
    enemyConfigId = QMTableReader::getInt(row, "enemyConfigId");
    dailyLimit = QMTableReader::getInt(row, "dailyLimit");
    powerCost = QMTableReader::getInt(row, "powerCost");

    using Embedded = QMTableReader::Embedded;
    rapidjson::Document waveDoc;
    Embedded got = QMTableReader::readEmbedded(row, "wave", QMTableReader::Shape::Array, ctx, waveDoc);
    if (got == Embedded::Rejected) return false;
    // An outcome that is neither Rejected nor Parsed adds no waves and keeps the row.
    if (got == Embedded::Parsed) {
        // Entries are appended, so the record must start out empty.
        for (const auto& w : waveDoc.GetArray()) waves.push_back(QMTableReader::toInt(w));
    }

    rapidjson::Document doc;
    got = QMTableReader::readEmbedded(row, "reward", QMTableReader::Shape::Array, ctx, doc);
    // By now the plain fields and waves are filled, so a false result leaves a half-read record.
    if (got == Embedded::Rejected) return false;
    if (got == Embedded::Parsed) {
        for (const auto& r : doc.GetArray()) {
            rewards.push_back({QMTableReader::getInt(r, "rewardId"), QMTableReader::getInt(r, "firstProb"),
                               QMTableReader::getInt(r, "secondProb")});
        }
    }
    return true;
}
