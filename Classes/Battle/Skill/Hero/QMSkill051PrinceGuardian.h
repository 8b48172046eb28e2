#pragma once
// A prepared MagicResist buff of sv0 for sv1 s on the owner.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill051PrinceGuardian : public QMSupportSkill {
public:
    static constexpr int kId = 90051;

    static QMSkill051PrinceGuardian* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
