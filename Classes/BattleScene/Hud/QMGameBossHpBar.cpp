/*
 * Builds the bar from its layout, fills in the boss's name and portrait, and keeps a running total
 * of hit points. addMaxHp() and the hurt event both change m_curHp and then go through showHp(),
 * which redraws text and bar together. Hits that arrive while the bar is off the scene are not
 * made up later.
 */
#include "Classes/BattleScene/Hud/QMGameBossHpBar.h"

#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBase.h"

#include <string>

QMGameBossHpBar* QMGameBossHpBar::create(int enemyId) {
    return engine::makeAutoreleased<QMGameBossHpBar>(&QMGameBossHpBar::init, enemyId);
}

bool QMGameBossHpBar::init(int enemyId) {
    if (!engine::Node::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* head = nodes.find("Node_Head");
    m_head = head ? nodes.find<engine::Sprite>("sp_head_icon", head) : nullptr;
    m_name = head ? nodes.find<engine::ui::TextBase>("txt_name", head) : nullptr;
    m_level = head ? nodes.find<engine::ui::TextBase>("txt_lv", head) : nullptr;
    m_hpText = nodes.find<engine::ui::TextBase>("txt_hp");
    m_bar = nodes.find<engine::ui::LoadingBar>("bar_hp");
    // Must pass before the pointers above are used, since find() may have left some null.
    if (!nodes.complete()) return false;
    addChild(root);

    m_enemyId = enemyId;
    const QMEnemyInfo* enemies = QMDataManager::getInstance()->m_EnemyInfo.get();
    // Without the enemy table or a row for this id, the name keeps the layout's own text.
    if (const Enemy_Info* row = enemies ? enemies->getInfoById(enemyId) : nullptr) m_name->setString(row->name);
    m_head->setTexture(QMHeroLook::iconPicture(enemyId));
    m_hpText->setVisible(false);
    m_bar->setPercent(100.0f);
    return true;
}

void QMGameBossHpBar::onEnter() {
    engine::Node::onEnter();
    ObserverCenter::getInstance()->addObserver(this, &QMGameBossHpBar::onBossBeHurt, EVENT_BOSS_BE_HURT);
}

void QMGameBossHpBar::onExit() {
    ObserverCenter::getInstance()->removeObserver(this, EVENT_BOSS_BE_HURT);
    engine::Node::onExit();
}

// Raises the total and the rest alike: with 200 of 1000 left, another 1000 gives 1200 of 2000, so
// the bar goes from 20 % to 60 %.
void QMGameBossHpBar::addMaxHp(int hp) {
    m_maxHp += static_cast<float>(hp);
    m_curHp += static_cast<float>(hp);
    showHp();
}

void QMGameBossHpBar::setLv(int level) { m_level->setString(std::to_string(level)); }

// The payload must point to an int, the damage of this hit.
void QMGameBossHpBar::onBossBeHurt(int, void* data) {
    if (data == nullptr) return;
    m_curHp -= static_cast<float>(*static_cast<int*>(data));
    showHp();
}

// The check on m_maxHp avoids a division by zero before the first addMaxHp().
void QMGameBossHpBar::showHp() {
    m_hpText->setString(std::to_string(static_cast<int>(m_curHp)));
    m_bar->setPercent(m_maxHp > 0.0f ? m_curHp * 100.0f / m_maxHp : 0.0f);
}
