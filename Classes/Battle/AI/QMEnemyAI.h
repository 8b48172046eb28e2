#pragma once
// An enemy's targeting: a fixed priority from its row. It reaches its targets when its left
// edge comes within its range of the enemy area's left border, wherever the heroes stand.
//   Ship       the ship, while it lives
//   FrontHero  a random attackable hero of slots 3..5, else of 0..2
//   BackHero   a random attackable hero of slots 0..2, else of 3..5

#include "Classes/Battle/AI/EnemyAtkPriority.h"
#include "Classes/Battle/AI/QMAI.h"

class QMEnemyAI : public QMAI {
public:
    static QMEnemyAI* create() { return engine::makeAutoreleased<QMEnemyAI>(); }

    void SetStrategy(int strategy) { m_strategy = strategy; }
    int getStrategy() const { return m_strategy; }
    bool isHaveTarget() override;
    QMUnit* getTarget() override;

private:
    int m_strategy = 0;
    bool inReach() const;
};
