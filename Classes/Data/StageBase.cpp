#include "Classes/Data/StageBase.h"

bool StageBase::readFrom(const rapidjson::Value& row, const QMRowContext& ctx)
{
    name = QMTableReader::getText(row, "name");
    desc = QMTableReader::getText(row, "desc");
    sceneFile = QMTableReader::getFileName(row, "sceneFile", ctx);
    enemyConfigId = QMTableReader::getInt(row, "enemyConfigId");
    dailyLimit = QMTableReader::getInt(row, "dailyLimit");
    powerCost = QMTableReader::getInt(row, "powerCost");

    std::string waveText = QMTableReader::getText(row, "wave");
    if (!waveText.empty()) {
        rapidjson::Document doc;
        if (!QMTableReader::parseEmbedded(waveText, doc) || !doc.IsArray()) {
            ctx.reject("wave", "is not a JSON array");
            return false;
        }
        for (const auto& w : doc.GetArray()) waves.push_back(QMTableReader::toInt(w));
    }

    std::string rewardText = QMTableReader::getText(row, "reward");
    if (!rewardText.empty()) {
        rapidjson::Document doc;
        if (!QMTableReader::parseEmbedded(rewardText, doc) || !doc.IsArray()) {
            ctx.reject("reward", "is not a JSON array");
            return false;
        }
        for (const auto& r : doc.GetArray()) {
            rewards.push_back({QMTableReader::getInt(r, "rewardId"), QMTableReader::getInt(r, "firstProb"),
                               QMTableReader::getInt(r, "secondProb")});
        }
    }
    return true;
}
