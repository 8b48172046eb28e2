#pragma once
// Heals every living ally, the owner too, by D.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill047SecondWind : public QMSupportSkill {
public:
    static constexpr int kId = 90047;

    static QMSkill047SecondWind* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
