#pragma once
// A piercing bullet 30034 along the cast's direction that stuns for sv2 s.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill046RhythmMaster : public QMBulletSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90046;

    static QMSkill046RhythmMaster* create(QMUnit* owner);
    using QMBulletSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
