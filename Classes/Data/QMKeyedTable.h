#pragma once
// The shape most tables share: one file, one owned record per key, the first
// record of a key wins, lookups answer null for a missing key and never create
// anything. A table supplies its file, its layout and, when a record needs
// more than plain fields, readExtra.
//
// Records handed out stay valid until the table is loaded again or cleared.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "Classes/Data/QMRecordLayout.h"

template <class R, class Map = std::unordered_map<int, std::unique_ptr<R>>, auto Key = &R::id>
class QMKeyedTable {
public:
    using Records = Map;

    QMKeyedTable(std::string path, const QMRecordLayout<R>& layout) : m_path(std::move(path)), m_layout(layout) {}
    virtual ~QMKeyedTable() = default;
    QMKeyedTable(const QMKeyedTable&) = delete;
    QMKeyedTable& operator=(const QMKeyedTable&) = delete;

    void load() { readFile(m_path); }
    void clear() { m_records.clear(); }

    // Replaces every record with the rows of `path`.
    bool readFile(const std::string& path)
    {
        clear();
        return QMTableReader::forEachRow(path, [this](const rapidjson::Value& row, const QMRowContext& ctx) {
            auto record = std::make_unique<R>();
            m_layout.read(row, *record, ctx);
            if (!readExtra(row, *record, ctx)) return false;
            int key = (*record).*Key;
            m_records.emplace(key, std::move(record));
            return true;
        });
    }

    R* find(int key) const
    {
        auto it = m_records.find(key);
        return it == m_records.end() ? nullptr : it->second.get();
    }

    const Records& getAll() const { return m_records; }
    size_t size() const { return m_records.size(); }
    const std::string& path() const { return m_path; }

protected:
    // JSON texts and composite members; false rejects the row (after
    // QMRowContext::reject says why).
    virtual bool readExtra(const rapidjson::Value& row, R& record, const QMRowContext& ctx) { return true; }

    Records m_records;

private:
    std::string m_path;
    const QMRecordLayout<R>& m_layout;
};
