#pragma once
// The top-up catalogue: what each pay code buys, by shop.

#include <string>
#include <vector>

#include "Classes/Data/QMKeyedTable.h"

struct PayCodeConfig {
    int id = 0;
    std::string payid_android;
    std::string payid_ios;
    int shopId = 0; // 1: the top-up screen and the quick top-up dialog
    int itemType = 0;
    int itemSubType = 0; // for a gift pack, the gift-pack row id
    int count = 0;
    int price = 0;
    std::string desc;
};

class QMPayCodeInfo : public QMKeyedTable<PayCodeConfig> {
public:
    QMPayCodeInfo();
    bool ReadInfoFromJsonFile(const std::string& path) { return readFile(path); }
    PayCodeConfig* getInfoById(int id) const { return find(id); }
    // A new list of the rows of that shop, by id ascending.
    std::vector<PayCodeConfig*> getInfoByShopId(int shopId) const;
};
