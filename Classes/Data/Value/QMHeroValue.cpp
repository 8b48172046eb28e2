/*
 * Turns a hero id or a server record into stats, power and upgrade costs, and finds a stage that
 * drops a fitting piece of equipment. Each setInfo stores the inputs and the row copy, then calls
 * refreshData, which computes the hero's own stats and the equipment sums separately. Both halves
 * end in refreshPower, which adds them together. The drop search relies on a stage query shared by
 * all heroes.
 */
#include "Classes/Data/Value/QMHeroValue.h"

#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Data/QMDataManager.h"
#include "struct.pb.h"

#include <utility>

namespace {
// Starts out empty, which getEquipGetInfo treats as no stage being open.
QMHeroValue::StageOpenQuery& stageOpenQuery() {
    static QMHeroValue::StageOpenQuery query;
    return query;
}
} // namespace

void QMHeroValue::setStageOpenQuery(StageOpenQuery query) { stageOpenQuery() = std::move(query); }

// equipValues is not touched, so equipment already in the value still counts in the refresh below.
void QMHeroValue::setInfo(int id, int newLevel, int newStar) {
    heroId = id;
    level = newLevel;
    star = newStar;
    row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(heroId);
    // The whole map is replaced, so earlier skill levels are lost. Level 15 gives slots 1 and 2
    // level 1 and slot 3 level 0.
    skillLevels = {{1, 1}, {2, level > 9 ? 1 : 0}, {3, level > 19 ? 1 : 0}};
    refreshData();
}

void QMHeroValue::setInfo(int id) { setInfo(id, 1, 1); }

void QMHeroValue::setInfo(const VevovOveDede::HttpMessage::PBHero* hero, const EquipMap& equips) {
    // A null record changes nothing, not even the equipment.
    if (!hero) return;
    heroId = hero->heroid();
    level = hero->level();
    star = hero->star();
    for (const auto& [slot, skillLevel] : hero->skilllevels()) skillLevels[slot] = skillLevel;
    equipValues = equips;
    row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(heroId);
    refreshData();
}

void QMHeroValue::skilllevels(int index, int skillLevel) { skillLevels[index + 1] = skillLevel; }

std::string QMHeroValue::equips(EquipType type) const {
    auto it = equipValues.find(type);
    return it == equipValues.end() ? std::string() : it->second.uid;
}

// Power is computed twice: the first pass still sees the previous equipment sums, and the second,
// after they are rebuilt, leaves the final figure.
void QMHeroValue::refreshData() {
    refreshHeroData();
    refreshEquipData();
}

void QMHeroValue::refreshHeroData() {
    QMDataManager* data = QMDataManager::getInstance();
    if (row) {
        hp = QMUpgradeFunc::calHeroHitPoint(level, star, row->hp);
        attack = QMUpgradeFunc::calHeroAttackValue(level, star, row->atkValue, row->rare);
        critRate = QMUpgradeFunc::calHeroCritRate(level, star, row->critRate);
        critDamage = QMUpgradeFunc::calHeroCritDamage(level, star, row->critValue);
        atkInterval = row->atkInterval;
        armor = QMUpgradeFunc::calHeroArmor(level, star, row->physicsArmor);
        magicResist = QMUpgradeFunc::calHeroArmor(level, star, row->magicArmor);
        dodge = QMUpgradeFunc::calHeroDoodgeRate(level, star, row->dodge);
        rangeClass = row->atkRange;
        levelUpCost = data->m_HeroLevelEnhanceCfg->getLevelUpCost(row->rare, level);
    } else {
        // An id without a hero row has no own values to grow.
        hp = attack = armor = magicResist = rangeClass = levelUpCost = 0;
        critRate = critDamage = dodge = atkInterval = 0.0f;
    }
    // Depends on the star alone, so it is set even for an id without a row.
    starUpFragCost = data->m_GameConfig->getStarUpFragCost(star);
    refreshPower();
}

// Starts the sums again from zero, so bonus values written straight into the equip fields are lost
// here; refreshPower alone takes them into account and keeps them.
void QMHeroValue::refreshEquipData() {
    equipHp = equipAttack = equipArmor = equipMagicResist = 0;
    equipCritRate = equipCritDamage = equipDodge = 0.0f;
    // Without a row the type is 0, which matches neither attack kind, so attack properties add
    // nothing.
    const int atkType = row ? row->atkType : 0;
    for (const auto& [slot, equip] : equipValues) {
        for (const QMEquipmentValue::Property& p : equip.properties) {
            switch (p.type) {
                // Whole-number stats are cut to int per property, before adding: two pieces with
                // 10.6 each add 20, not 21. The ratios below are summed as floats.
                case EquipPropType::Hp: equipHp += static_cast<int>(p.value); break;
                case EquipPropType::PhysicalAttack:
                    if (atkType == 1) equipAttack += static_cast<int>(p.value);
                    break;
                case EquipPropType::MagicAttack:
                    if (atkType == 2) equipAttack += static_cast<int>(p.value);
                    break;
                case EquipPropType::Armor: equipArmor += static_cast<int>(p.value); break;
                case EquipPropType::MagicResist: equipMagicResist += static_cast<int>(p.value); break;
                case EquipPropType::DodgeRate: equipDodge += p.value; break;
                case EquipPropType::CritRate: equipCritRate += p.value; break;
                case EquipPropType::CritDamage: equipCritDamage += p.value; break;
                // The type is cast from a table number, so a value outside the enum can arrive and
                // is ignored.
                default: break;
            }
        }
    }
    refreshPower();
}

// The caps on crit rate, crit damage and dodge were applied to the hero's own share only, so the
// sums passed here may exceed them.
void QMHeroValue::refreshPower() {
    power = QMUpgradeFunc::calHeroPower(hp + equipHp, attack + equipAttack,
                                        static_cast<float>(magicResist + equipMagicResist),
                                        static_cast<float>(armor + equipArmor), dodge + equipDodge,
                                        critRate + equipCritRate, critDamage + equipCritDamage);
}

// storyType, chapterId and stageId are written only when a match is found, so callers must check
// equipId for 0 before using them.
bool QMHeroValue::getEquipGetInfo(EquipType type, int& equipId, StoryType& storyType, int& chapterId,
                                  int& stageId) const {
    equipId = 0;
    bool open = false;
    if (!row) return false;
    QMDataManager* data = QMDataManager::getInstance();
    const StageOpenQuery& isOpen = stageOpenQuery();
    for (StoryType story : {STORY_NORMAL, STORY_HARD}) {
        for (const auto& [chapter, stages] : data->m_StageInfo->getAllStageConfigs(story)) {
            for (const auto& [stage, info] : stages) {
                for (const auto& reward : info->rewards) {
                    // A reward with no second probability is ignored, whatever its firstProb says.
                    if (reward.secondProb == 0) continue;
                    const auto* award = data->m_StageAwardInfo->getAwardInfo(reward.rewardId);
                    if (!award || award->itemType != REWARD_EQUIP) continue;
                    const Equipment_Info* equip = data->m_EquipmentInfo->getInfoById(award->itemSubType);
                    // The piece must fit both the wanted slot and the hero's attack type.
                    if (!equip || equip->type != type || equip->atkType != row->atkType) continue;
                    // The query is tested first because calling an empty std::function throws.
                    const bool stageOpen = isOpen && isOpen(story, chapter, stage);
                    // The first match is taken even if closed; after that only open stages replace
                    // it. With closed 1-3, open 1-5 and closed 2-1 in that order, the result is
                    // 1-5 and true. The loops have no early exit, since a later open stage may
                    // still win.
                    if (stageOpen || equipId == 0) {
                        equipId = equip->id;
                        storyType = story;
                        chapterId = chapter;
                        stageId = stage;
                        open = stageOpen;
                    }
                }
            }
        }
    }
    return open;
}
