#pragma once
// A bullet 30028 to the point that bursts into instant area 40035 of (sv2, sv3).

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill052ExplosiveArrow : public QMBulletSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90052;

    static QMSkill052ExplosiveArrow* create(QMUnit* owner);
    using QMBulletSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
