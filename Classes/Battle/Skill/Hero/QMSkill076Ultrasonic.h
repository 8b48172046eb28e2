#pragma once
// A piercing sound wave (bullet 30047) along the cast's direction; its aiming
// indicator is 800 long and as high as bullet 30003's box.

#include "Classes/Battle/Skill/Family/QMBulletSkill.h"

class QMSkill076Ultrasonic : public QMBulletSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90076;

    static QMSkill076Ultrasonic* create(QMUnit* owner);
    using QMBulletSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
