/*
 * Loads item rows by group, sums each group's weights once per load, and draws rows at random in
 * proportion to weight. A draw relies on that sum and on the rows counting weights alike: 0 or
 * less adds nothing and is never picked. Draws advance the shared QMRandom state, so their number
 * and order affect later draws.
 */
#include "Classes/Data/QMItemSetsConfig.h"

#include <algorithm>

#include "Classes/Data/QMRandom.h"
#include "engine/base/NumberCast.h"

namespace {
const QMRecordLayout<ItemSetConfig> kLayout{
    {"weight", &ItemSetConfig::weight},
};

void readItem(const rapidjson::Value& row, ItemSetConfig& record) {
    record.item.mainType = QMTableReader::getInt(row, "itemType");
    record.item.subType = QMTableReader::getInt(row, "itemSubType");
    record.item.count = QMTableReader::getInt(row, "num");
}
} // namespace

QMItemSetsConfig::QMItemSetsConfig() : m_rows(kLayout) {}

void QMItemSetsConfig::clear() {
    m_rows.clear();
    m_totalWeights.clear();
}

bool QMItemSetsConfig::ReadInfoFromJsonFile(const std::string& path) {
    clear();
    bool ok = m_rows.read(path, readItem);
    // Runs even when the read reports failure, so that rows already kept have a total.
    for (const auto& [group, rows] : m_rows.getAll()) {
        // Weights come from the file: a sum beyond the int range saturates, and a weight below 0 counts as 0.
        int total = 0;
        for (const auto* row : rows) total = engine::saturatingAdd(total, std::max(row->weight, 0));
        m_totalWeights[group] = total;
    }
    return ok;
}

int QMItemSetsConfig::getTotalWeight(int groupId) const {
    auto it = m_totalWeights.find(groupId);
    return it == m_totalWeights.end() ? 0 : it->second;
}

std::vector<ItemSetConfig> QMItemSetsConfig::getRandomItem(int groupId, int count, bool allowRepeat) {
    std::vector<ItemSetConfig> drawn;
    std::vector<const ItemSetConfig*> candidates;
    const auto& all = m_rows.getAll();
    if (auto it = all.find(groupId); it != all.end()) candidates.assign(it->second.begin(), it->second.end());
    long total = getTotalWeight(groupId);
    // Without repeats the total shrinks with each pick, so the loop ends early once the positive
    // weights are used up.
    for (int n = 0; n < count && total > 0; ++n) {
        const long r = QMRandom::next() % total;
        long running = 0;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (candidates[i]->weight <= 0) continue;
            running += candidates[i]->weight;
            // With weights 10, 0 and 30 the total is 40: r from 0 to 9 picks the first row, 10 to
            // 39 the third.
            if (r < running) {
                drawn.push_back(*candidates[i]);
                if (!allowRepeat) {
                    // Must come before the erase, which moves another row into position i.
                    total -= candidates[i]->weight;
                    candidates.erase(candidates.begin() + long(i));
                }
                break;
            }
        }
    }
    return drawn;
}
