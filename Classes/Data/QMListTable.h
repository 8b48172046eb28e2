#pragma once
// Tables kept as a list in file order and found by position (tower floors,
// VIP levels, gacha rows). Positions outside the list answer null.

#include <memory>
#include <vector>

#include "Classes/Data/QMRecordTable.h"

template <class R>
class QMListTable : public QMRecordTable<R> {
public:
    using Rows = std::vector<std::unique_ptr<R>>;
    using QMRecordTable<R>::QMRecordTable;

    void clear() override { m_rows.clear(); }

    // Element `index` from 0, or null.
    R* at(int index) const {
        if (index < 0 || size_t(index) >= m_rows.size()) return nullptr;
        return m_rows[size_t(index)].get();
    }

    const Rows& getAll() const { return m_rows; }
    size_t size() const { return m_rows.size(); }

protected:
    // Called for every row kept, for derived sums.
    virtual void added(const R& record) {}

    void keep(std::unique_ptr<R> record) override {
        added(*record);
        m_rows.push_back(std::move(record));
    }

    Rows m_rows;
};
