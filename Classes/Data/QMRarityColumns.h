#pragma once
// Tables with one column group per rarity ("needExp1" .. "needExp5"): each
// JSON row becomes one row of each rarity's list, in file order, and rows are
// found by position. Positions outside a list answer null.

#include <map>
#include <string>
#include <vector>

#include "Classes/Data/QMTableReader.h"

template <class Row>
class QMRarityColumns {
public:
    static constexpr int kRarities = 5;
    using ReadRow = Row (*)(const rapidjson::Value& json, const std::string& rarity);

    void clear() { m_rows.clear(); }

    bool read(const std::string& path, ReadRow readRow) {
        clear();
        return QMTableReader::forEachRow(path, [this, readRow](const rapidjson::Value& json, const QMRowContext&) {
            for (int rarity = 1; rarity <= kRarities; ++rarity) {
                m_rows[rarity].push_back(readRow(json, std::to_string(rarity)));
            }
            return true;
        });
    }

    const Row* row(int rarity, int index) const {
        auto it = m_rows.find(rarity);
        if (it == m_rows.end() || index < 0 || size_t(index) >= it->second.size()) return nullptr;
        return &it->second[size_t(index)];
    }

    size_t rowCount(int rarity) const {
        auto it = m_rows.find(rarity);
        return it == m_rows.end() ? 0 : it->second.size();
    }

    const std::map<int, std::vector<Row>>& getAll() const { return m_rows; }

private:
    std::map<int, std::vector<Row>> m_rows;
};
