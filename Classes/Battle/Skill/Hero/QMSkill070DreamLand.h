#pragma once
// The magic opponents (PvE: enemies whose row attacks with magic; PvP: every
// hero of another camp) get Attack + sv1 for sv2 s; then the owner gets
// Attack + sv0 for sv2 s.

#include "Classes/Battle/Skill/QMLuaMainSkill.h"

class QMSkill070DreamLand : public QMLuaMainSkill {
public:
    static constexpr int kId = 90070;

    static QMSkill070DreamLand* create(QMUnit* owner);
    using QMLuaMainSkill::init;
    bool init(QMUnit* owner);
    void Fire() override;
};
