#pragma once
// A hero's targeting, and the aim points of its skills. PvE: enemies within the hero's
// x range from the enemy area's left border (L = 360); the enemy area is divided into 12
// cells (4 columns, 3 rows) for the main skill's aim. PvP: the other side's heroes, all in
// range, the front row (slots 3..5) first.
//
// The target is kept by handle between calls and dropped when it dies (EVENT_UNIT_KILLED)
// or stops qualifying.

#include <array>
#include <vector>

#include "Classes/Battle/AI/QMAI.h"
#include "engine/base/Geometry.h"

class QMHeroAI : public QMAI {
public:
    static QMHeroAI* create() { return engine::makeAutoreleased<QMHeroAI>(); }
    ~QMHeroAI() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool isHaveTarget() override;
    QMUnit* getTarget() override;
    engine::Vec2 getPosByMainSkill();
    engine::Vec2 getPosBySmallSkill();
    QMUnit* getEnemyByMainSkill();
    QMUnit* getEnemyBySmallSkill();
    bool isHaveEnemyByPlayerInScale(const engine::Rect& rect);

    QMUnit* getCurrentTarget() const { return m_target.get(); }

    // The 12 cells of the enemy area, bottom row first, left to right.
    static std::array<engine::Rect, 12> mPVERects;

private:
    QMHandle<QMUnit> m_target;
    bool m_observing = false;

    void onUnitKilled(int eventId, void* data);
    // The enemies (passing the filter) of the cell that holds the most of them.
    template <class Filter>
    std::vector<QMUnit*> busiestCell(Filter filter) const;
};
