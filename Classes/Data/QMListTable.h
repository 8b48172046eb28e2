#pragma once
// Tables kept as a list in file order and found by position (tower floors,
// VIP levels, gacha rows). Positions outside the list answer null.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Data/QMRecordLayout.h"

template <class R>
class QMListTable {
public:
    using Rows = std::vector<std::unique_ptr<R>>;

    QMListTable(std::string path, const QMRecordLayout<R>& layout) : m_path(std::move(path)), m_layout(layout) {}
    virtual ~QMListTable() = default;
    QMListTable(const QMListTable&) = delete;
    QMListTable& operator=(const QMListTable&) = delete;

    void load() { readFile(m_path); }
    virtual void clear() { m_rows.clear(); }

    bool readFile(const std::string& path)
    {
        clear();
        return QMTableReader::forEachRow(path, [this](const rapidjson::Value& row, const QMRowContext& ctx) {
            auto record = std::make_unique<R>();
            m_layout.read(row, *record, ctx);
            if (!readExtra(row, *record, ctx)) return false;
            added(*record);
            m_rows.push_back(std::move(record));
            return true;
        });
    }

    // Element `index` from 0, or null.
    R* at(int index) const
    {
        if (index < 0 || size_t(index) >= m_rows.size()) return nullptr;
        return m_rows[size_t(index)].get();
    }

    const Rows& getAll() const { return m_rows; }
    size_t size() const { return m_rows.size(); }

protected:
    virtual bool readExtra(const rapidjson::Value& row, R& record, const QMRowContext& ctx) { return true; }
    // Called for every row kept, for derived sums.
    virtual void added(const R& record) {}

    Rows m_rows;

private:
    std::string m_path;
    const QMRecordLayout<R>& m_layout;
};
