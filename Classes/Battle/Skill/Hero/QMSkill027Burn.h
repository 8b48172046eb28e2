#pragma once
// Changes the hero's normal attack: every shot (a homing bullet of the hero's
// own bullet at its AI's target, with its plain attack) also sets the target
// burning for sv2 s in int(sv3) ticks of max(1, int(Attack x sv0 + sv1)).

#include "Classes/Battle/Skill/QMPossiveSkill.h"

class QMSkill027Burn : public QMPossiveSkill {
public:
    static constexpr int kId = 90027;

    static QMSkill027Burn* create(QMUnit* owner);
    using QMPossiveSkill::init;
    bool init(QMUnit* owner);
    void onBorn() override;
    void fireFunc();
};
