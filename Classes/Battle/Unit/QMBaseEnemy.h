#pragma once
// A PvE enemy built from a stage's enemy record: its controller follows the row's action
// type, its AI the row's attack priority. Ranged kinds (Range, Plant, Portal) fire homing
// bullets; Melee and Beetle strike the ship directly. It reports damage to the boss bar,
// its death to the hero AIs (EVENT_UNIT_KILLED) and its boss status to the HUD.

#include "Classes/Battle/Unit/EnemyActionType.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Data/QMEnemyInfo.h"
#include "Classes/Data/QMStageEnemyInfo.h"

class QMEnemyAI;

class QMBaseEnemy : public QMUnit {
public:
    static constexpr float kBarHideDelay = 1.0f;

    QMBaseEnemy();
    ~QMBaseEnemy() override;
    static QMBaseEnemy* create(const EnemyValue& value);
    using QMUnit::init;
    virtual bool init(const EnemyValue& value);

    void setBoss();
    // Walks left at the current move speed.
    void enemyMove(float dt);
    // The normal attack by action type.
    void baseFireFun();
    // The attack event listener.
    void attack(const std::string& eventName) { onAttackEvent(eventName); }

    void update(float dt) override;
    void onDead() override;
    using QMUnit::beHurt;
    void beHurt(QMAtkValue& atk, QMUnit* attacker) override;
    void changeHpbar() override;
    bool isMoving() const override;
    bool isNormalAttacking() const override { return m_normalAttacking; }

    int getEnemyId() const { return m_enemyId; }
    bool getIsBoss() const { return m_isBoss; }
    const Enemy_Info& getRow() const { return m_row; }
    EnemyActionType getActionType() const { return static_cast<EnemyActionType>(m_row.actionType); }
    int getCoin() const { return m_coin; }
    int getExp() const { return m_exp; }
    int getLevel() const { return m_level; }
    QMEnemyAI* getAI() const { return m_ai.get(); }

protected:
    // Where a dead enemy would drop its loot; nothing drops yet.
    virtual void onDrop() {}

private:
    int m_enemyId = 0;
    bool m_isBoss = false;
    Enemy_Info m_row;
    int m_coin = 0;
    int m_exp = 0;
    int m_level = 0;
    engine::RefPtr<QMEnemyAI> m_ai;

    QMAtkValue normalAttack() const;
};
