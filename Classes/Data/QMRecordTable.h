#pragma once
// What one-file tables share: their file, their record layout, and the row
// loop that fills a record from its plain fields and then from readExtra.
// The derived container decides where a record goes (QMKeyedTable by key,
// QMListTable in file order).

#include <memory>
#include <string>
#include <utility>

#include "Classes/Data/QMRecordLayout.h"

template <class R>
class QMRecordTable {
public:
    QMRecordTable(std::string path, const QMRecordLayout<R>& layout) : m_path(std::move(path)), m_layout(layout) {}
    virtual ~QMRecordTable() = default;
    QMRecordTable(const QMRecordTable&) = delete;
    QMRecordTable& operator=(const QMRecordTable&) = delete;

    void load() { readFile(m_path); }
    virtual void clear() = 0;

    // Replaces every record with the rows of `path`.
    bool readFile(const std::string& path) {
        clear();
        return QMTableReader::forEachRow(path, [this](const rapidjson::Value& row, const QMRowContext& ctx) {
            auto record = std::make_unique<R>();
            m_layout.read(row, *record, ctx);
            if (!readExtra(row, *record, ctx)) return false;
            keep(std::move(record));
            return true;
        });
    }

    const std::string& path() const { return m_path; }

protected:
    // JSON texts and composite members; false rejects the row (after
    // QMRowContext::reject says why).
    virtual bool readExtra(const rapidjson::Value& row, R& record, const QMRowContext& ctx) { return true; }
    virtual void keep(std::unique_ptr<R> record) = 0;

private:
    std::string m_path;
    const QMRecordLayout<R>& m_layout;
};
