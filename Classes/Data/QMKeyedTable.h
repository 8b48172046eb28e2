#pragma once
// The shape most tables share: one owned record per key (the member `Key`,
// the record's id unless said otherwise), the first record of a key wins,
// lookups answer null for a missing key and never create anything.
//
// Records handed out stay valid until the table is loaded again or cleared.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "Classes/Data/QMRecordTable.h"

template <class R, class Map = std::unordered_map<int, std::unique_ptr<R>>, auto Key = &R::id>
class QMKeyedTable : public QMRecordTable<R> {
public:
    using Records = Map;
    using QMRecordTable<R>::QMRecordTable;

    void clear() override { m_records.clear(); }

    R* find(int key) const {
        auto it = m_records.find(key);
        return it == m_records.end() ? nullptr : it->second.get();
    }

    const Records& getAll() const { return m_records; }
    size_t size() const { return m_records.size(); }

protected:
    void keep(std::unique_ptr<R> record) override {
        const int key = (*record).*Key;
        m_records.emplace(key, std::move(record));
    }

    Records m_records;
};
