#pragma once
// Gacha: which item-set group a draw picks from, by weight.

#include <string>

#include "Classes/Data/QMListTable.h"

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
    void added(const GashProp_Info& record) override { m_totalWeight += record.weight; }

private:
    int m_totalWeight = 0;
};
