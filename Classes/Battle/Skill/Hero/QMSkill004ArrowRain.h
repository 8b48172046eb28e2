#pragma once
// Up to sv2 arrows (bullet 30010, first unit only), 0.8 / sv2 s apart, each at
// the main-skill enemy of that moment; the rain stops at the first volley that
// finds no enemy.

#include "Classes/Battle/Skill/Family/QMVolleySkill.h"

class QMSkill004ArrowRain : public QMVolleySkill {
public:
    static constexpr int kId = 90004;

    static QMSkill004ArrowRain* create(QMUnit* owner);
    using QMVolleySkill::init;
    bool init(QMUnit* owner);

protected:
    bool fireVolley(int index) override;
};
