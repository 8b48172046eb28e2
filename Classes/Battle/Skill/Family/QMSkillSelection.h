#pragma once
// What a main skill's init sets for the battle menus' aiming help (mode and
// indicator size, read from the level-1 values), and the point a skill of
// either cast base aims at: the main skill's target point, the sub skill's AI
// point. Sub skills ignore the selection.

#include "Classes/Battle/Skill/Family/QMSkillNumber.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"

struct QMSkillSelection {
    int mode = -1; // -1: the base's default (area, 100 x 100)
    QMSkillNumber width = QMSkillNumber::fixed(100.0f);
    QMSkillNumber height = QMSkillNumber::fixed(100.0f);

    void applyTo(QMLuaMainSkill& skill) const {
        if (mode >= 0) skill.setSelection(mode, engine::Size(width.of(skill), height.of(skill)));
    }
    void applyTo(QMLuaSubSkill&) const {}

    static engine::Vec2 aimPoint(QMLuaMainSkill& skill) { return skill.getTargetPos(); }
    static engine::Vec2 aimPoint(QMLuaSubSkill& skill) { return skill.aiPoint(); }

    static QMSkillSelection none() { return {QMLuaMainSkill::kSelectNone}; }
    static QMSkillSelection area() {
        return {QMLuaMainSkill::kSelectArea, QMSkillNumber::sv(2), QMSkillNumber::sv(3)};
    }
    static QMSkillSelection direction(float w, float h) {
        return {QMLuaMainSkill::kSelectDirection, QMSkillNumber::fixed(w), QMSkillNumber::fixed(h)};
    }
};
