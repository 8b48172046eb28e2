#pragma once
// MagicResist + sv0 for sv1 s on the owner.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill081WaterShield : public QMSupportSkill {
public:
    static constexpr int kId = 90081;

    static QMSkill081WaterShield* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
