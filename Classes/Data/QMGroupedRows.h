#pragma once
// Rows gathered into lists by an integer group key ("groupId"), in file order.
// Asking for a group the file lacks creates it empty, so callers may keep the
// returned list.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/Data/QMRecordLayout.h"

template <class R>
class QMGroupedRows {
public:
    using List = std::vector<R*>;

    explicit QMGroupedRows(const QMRecordLayout<R>& layout) : m_layout(layout) {}

    void clear() {
        m_groups.clear();
        m_owned.clear();
    }

    // Members that are not plain fields.
    using ReadExtra = void (*)(const rapidjson::Value& row, R& record);

    // Appends the rows of `path`; the group comes from "groupId".
    bool read(const std::string& path, ReadExtra extra = nullptr) {
        return QMTableReader::forEachRow(path, [this, extra](const rapidjson::Value& row, const QMRowContext& ctx) {
            auto record = std::make_unique<R>();
            m_layout.read(row, *record, ctx);
            if (extra) extra(row, *record);
            m_groups[QMTableReader::getInt(row, "groupId")].push_back(record.get());
            m_owned.push_back(std::move(record));
            return true;
        });
    }

    List& group(int id) { return m_groups[id]; }
    const std::unordered_map<int, List>& getAll() const { return m_groups; }

private:
    const QMRecordLayout<R>& m_layout;
    std::unordered_map<int, List> m_groups;
    std::vector<std::unique_ptr<R>> m_owned;
};
