#pragma once
// Gacha: which item-set group a draw picks from, by weight.

#include <algorithm>
#include <string>

#include "Classes/Data/QMListTable.h"
#include "engine/base/NumberCast.h"

struct GashProp_Info {
    int id = 0;
    int itemSetGroupId = 0;
    int weight = 0;
};

class QMGashPropInfo : public QMListTable<GashProp_Info> {
public:
    QMGashPropInfo();
    bool ReadInfoFromCSVFile(const std::string& path) { return readFile(path); }
    void clear() override;
    int getTotalWeight() const { return m_totalWeight; }

protected:
    // A weight below 0 counts as 0; a sum beyond the int range saturates.
    void added(const GashProp_Info& record) override {
        m_totalWeight = engine::saturatingAdd(m_totalWeight, std::max(record.weight, 0));
    }

private:
    int m_totalWeight = 0;
};
