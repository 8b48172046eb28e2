#pragma once
// AttackSpeed + sv0 for sv1 s on every living ally.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill075TigerJump : public QMSupportSkill {
public:
    static constexpr int kId = 90075;

    static QMSkill075TigerJump* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
