#pragma once
// A piercing bullet 30018 that starts at the AI point and flies on away from the hero.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill032JianQiZhan : public QMBulletSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90032;

    static QMSkill032JianQiZhan* create(QMUnit* owner);
    using QMBulletSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
