/*
 * Sums star-up costs from the game config into thresholds, and compares the player's fragments
 * with the card's one.
 */
#include "Classes/Screens/Hero/QMHeroFragRule.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Data/QMHeroInfo.h"
#include "Classes/Net/State/PlayerNetData.h"

namespace {

// The range leaves out its end: from 0 to 3 adds the costs of stars 0, 1 and 2, and from 1 to 1
// gives 0.
int starUpCostSum(int from, int to) {
    const QMGameConfig& config = *QMDataManager::getInstance()->m_GameConfig;
    int sum = 0;
    for (int star = from; star < to; ++star) sum += config.getStarUpFragCost(star);
    return sum;
}

} // namespace

int QMHeroFragRule::cardUnlockThreshold(const Hero_Info& row) { return starUpCostSum(0, row.initStar); }

int QMHeroFragRule::barUnlockThreshold(const Hero_Info& row) {
    return QMDataManager::getInstance()->m_GameConfig->getUnlockCost(row.rare) + starUpCostSum(1, row.initStar);
}

bool QMHeroFragRule::isReadyToSummon(int heroId) {
    PlayerNetData* player = PlayerNetData::getInstance();
    if (player->getHero(heroId)) return false;
    const Hero_Info* row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(heroId);
    // An id without a row in the hero table is not ready; reaching the threshold exactly is
    // enough.
    return row && player->getFrag(heroId) >= cardUnlockThreshold(*row);
}
