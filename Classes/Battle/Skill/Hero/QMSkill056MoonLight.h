#pragma once
// Instant area 40020 of (sv2, sv3) at the AI point.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill056MoonLight : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90056;

    static QMSkill056MoonLight* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
