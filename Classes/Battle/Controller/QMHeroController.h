#pragma once
// A hero's acting states under Alive: Idle, Attack, MainSkill and ActiveSkill. The main
// skill pre-empts everything, even an attack animation in progress; a ready sub skill comes
// before the normal attack; a hero without a target idles.

#include "Classes/Battle/Controller/QMActionController.h"

class QMBaseHero;

namespace HeroState {
enum : int {
    Idle = 5,
    Attack = 6,
    MainSkill = 7,
    ActiveSkill = 8,
};
} // namespace HeroState

class QMHeroController : public QMActionController {
public:
    static QMHeroController* create() { return engine::makeAutoreleased<QMHeroController>(); }
    bool init() override;
    void setUnit(QMUnit* unit) override;

    bool Fsm_getNextState(int stateId) override;
    void Fsm_leaveCurState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;

private:
    // Kept beside the handle so the rules need no cast; valid while the handle answers.
    QMBaseHero* m_hero = nullptr;
    QMBaseHero* hero() const { return m_unit.get() ? m_hero : nullptr; }
    bool mainReady() const;
    bool hasTarget() const;
    bool skillReady() const;
    bool cooled() const;
    bool busy() const;
    void go(int stateId) { changeState(stateId); }
};
