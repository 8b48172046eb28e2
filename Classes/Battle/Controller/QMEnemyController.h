#pragma once
// The base of the five PvE enemy controllers: the actions their states share (walking,
// the normal attack, casting a ready skill, idling) and the questions their rules ask
// (target, skill ready, busy, cooled, x). Enemies enter from the right and walk left.

#include "Classes/Battle/Controller/QMActionController.h"
#include "Classes/Battle/Unit/EnemyActionType.h"

class QMBaseEnemy;

class QMEnemyController : public QMActionController {
public:
    void setUnit(QMUnit* unit) override;

    // The controller of an action type, initialised; null for a type outside 1..5.
    static QMActionController* createFor(EnemyActionType type);

protected:
    // The unit as an enemy; null once the unit is gone.
    QMBaseEnemy* enemy() const { return m_unit.get() ? m_enemy : nullptr; }
    bool hasTarget() const;
    bool skillReady() const;
    bool busy() const;
    bool cooled() const;
    float x() const;

    void enterMove();
    void runMove(float dt);
    void leaveMove();
    // `keepIdle`: the plant sets "idle" even when it already plays.
    void enterAttack(bool keepIdle = false);
    void runAttack();
    void leaveAttack();
    void enterActiveSkill();
    void leaveActiveSkill();
    void enterIdle();
    // A positive timer counts down to no less than 0.
    void countDown(float dt);

private:
    // Kept beside the handle so the rules need no cast; valid while the handle answers.
    QMBaseEnemy* m_enemy = nullptr;
};
