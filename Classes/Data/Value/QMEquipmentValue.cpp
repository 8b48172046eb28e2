/*
 * Copies a server equipment record and its table row into a value, then derives the properties at
 * the piece's level. The cost and experience getters look up the enhance table on each call.
 */
#include "Classes/Data/Value/QMEquipmentValue.h"

#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Data/QMDataManager.h"
#include "struct.pb.h"

void QMEquipmentValue::setInfo(const VevovOveDede::HttpMessage::PBEquip* equip) {
    // A null record leaves the value as it was.
    if (!equip) return;
    source = equip;
    row = QMDataManager::getInstance()->m_EquipmentInfo->getInfoById(equip->equipid());
    uid = equip->uid();
    heroId = equip->heroid();
    level = equip->level();
    exp = equip->exp();
    isLock = equip->islock();
    gotTime = equip->gottime();
    // Must come last, since it reads both row and level.
    refreshData();
}

void QMEquipmentValue::refreshData() {
    // Cleared before the row check, so a piece without a row ends with no properties.
    properties.clear();
    if (!row) return;
    properties.reserve(row->properties.size());
    for (const EquipProperty& p : row->properties) {
        const auto type = static_cast<EquipPropType>(p.propType);
        // A PhysicalAttack base of 20 at level 10 gives 20 + 200 * 0.1 = 40.
        properties.push_back({type, p.value, QMUpgradeFunc::calEquipmentValue(level, type, p.value)});
    }
}

int QMEquipmentValue::getNeedExp() const {
    return row ? QMDataManager::getInstance()->m_EnhanceConfig->getNeedExp(level, row->rare) : 0;
}

int QMEquipmentValue::getExpValue() const {
    return row ? QMDataManager::getInstance()->m_EnhanceConfig->getExpValue(level, row->rare) : 0;
}

int QMEquipmentValue::getCostCoin() const {
    return row ? QMDataManager::getInstance()->m_EnhanceConfig->getCostCoin(level, row->rare) : 0;
}
