#pragma once
// A wave (bullet 30050) across the field towards the other side, knocking back by sv2.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill079Tide : public QMBulletSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90079;

    static QMSkill079Tide* create(QMUnit* owner);
    using QMBulletSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
