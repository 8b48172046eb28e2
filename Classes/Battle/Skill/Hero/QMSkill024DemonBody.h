#pragma once
// Armor + sv0 and MagicResist + sv1 for the battle.

#include "Classes/Battle/Skill/Family/QMStatPassiveSkill.h"

class QMSkill024DemonBody : public QMStatPassiveSkill {
public:
    static constexpr int kId = 90024;

    static QMSkill024DemonBody* create(QMUnit* owner);
    using QMStatPassiveSkill::init;
    bool init(QMUnit* owner);
};
