#pragma once
// VIP levels in file order: level n is row n - 1, whatever its "level" says.

#include <string>
#include <vector>

#include "Classes/Data/QMListTable.h"
#include "Classes/Data/Reward.h"
#include "Classes/Data/RichTextPart.h"

struct Vip_Info {
    int level = 0;
    int pointLine = 0; // total VIP points that reach the level
    std::vector<Reward> giftRewards;
    std::vector<RichTextPart> descParts;
};

class QMVipConfig : public QMListTable<Vip_Info> {
public:
    QMVipConfig();
    bool ReadInfoFromJsonFile(const std::string& path) { return readFile(path); }

    // Null outside 1..getMaxLevel().
    Vip_Info* getInfoByLevel(int level) const { return at(level - 1); }
    // 0 outside 1..getMaxLevel().
    int getVipNeed(int level) const;
    // Points between level - 1 and level.
    int getCurVipLvNeed(int level) const { return getVipNeed(level) - getVipNeed(level - 1); }
    int getMaxLevel() const { return int(size()); }

protected:
    bool readExtra(const rapidjson::Value& row, Vip_Info& record, const QMRowContext& ctx) override;
};
