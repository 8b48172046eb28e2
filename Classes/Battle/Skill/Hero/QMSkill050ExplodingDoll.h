#pragma once
// A doll (bullet 30025) thrown to the AI point that bursts into instant area 40004 of (sv2, sv3).

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill050ExplodingDoll : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90050;

    static QMSkill050ExplodingDoll* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
