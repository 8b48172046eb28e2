#pragma once
// A thin instant area 40000 across the back row of the formation that stuns for
// sv1 s without damage (prepared stun); cast only while an attackable hero
// stands in slot 4 or 5 and the owner's AI has a target.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMEnemySkill012Sweeping : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 91012;

    static QMEnemySkill012Sweeping* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
    bool isActive() override { return m_ready && isCanSweeping(); }
    bool isCanSweeping();
};
