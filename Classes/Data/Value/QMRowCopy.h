#pragma once
// A value's own copy of a static-data row. QMDataManager::preLoad reloads every table on
// each server entry, which frees the rows a plain pointer would still name; a copy lives as
// long as the values that hold it (copies of a value share one). Reads like the pointer it
// replaces: `if (value.row) value.row->name`, and it converts to `const T*`.

#include <cstddef>
#include <memory>

template <class T>
class QMRowCopy {
public:
    QMRowCopy() = default;
    QMRowCopy(std::nullptr_t) {}
    // Copies the row (null for none).
    QMRowCopy& operator=(const T* row) {
        m_row = row ? std::make_shared<const T>(*row) : nullptr;
        return *this;
    }
    QMRowCopy& operator=(std::nullptr_t) {
        m_row.reset();
        return *this;
    }

    const T* get() const { return m_row.get(); }
    operator const T*() const { return m_row.get(); }
    const T* operator->() const { return m_row.get(); }
    const T& operator*() const { return *m_row; }

private:
    std::shared_ptr<const T> m_row;
};
