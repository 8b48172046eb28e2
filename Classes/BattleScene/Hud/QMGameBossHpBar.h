#pragma once
// The boss's large hit-point bar at the top of the PvE battle menu
// ("ui/GameBossHpBarNode.csb"). Every boss of a stage adds its hit points to
// the one bar, and every hit on a boss (EVENT_BOSS_BE_HURT, observed while the
// bar is on the scene) counts it down. Damage past 0 drives the value below
// 0; the bar then shows 0 %.
//
//   auto* bar = QMGameBossHpBar::create(enemyId);
//   holder->addChild(bar);
//   bar->addMaxHp(maxHp);
//   bar->setLv(level);

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
class TextBase;
} // namespace ui
} // namespace engine

class QMGameBossHpBar : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "ui/GameBossHpBarNode.csb";

    static QMGameBossHpBar* create(int enemyId);
    bool init(int enemyId);

    void addMaxHp(int hp);
    void setLv(int level);
    void onBossBeHurt(int eventId, void* data);

    void onEnter() override;
    void onExit() override;

    int getEnemyId() const { return m_enemyId; }
    float getMaxHp() const { return m_maxHp; }
    float getCurHp() const { return m_curHp; }
    engine::ui::LoadingBar* getBar() const { return m_bar; }
    engine::ui::TextBase* getHpText() const { return m_hpText; }
    engine::ui::TextBase* getNameText() const { return m_name; }
    engine::ui::TextBase* getLevelText() const { return m_level; }

private:
    void showHp();

    int m_enemyId = 0;
    float m_maxHp = 0.0f;
    float m_curHp = 0.0f;
    engine::Sprite* m_head = nullptr;
    engine::ui::TextBase* m_name = nullptr;
    engine::ui::TextBase* m_level = nullptr;
    engine::ui::TextBase* m_hpText = nullptr;
    engine::ui::LoadingBar* m_bar = nullptr;
};
