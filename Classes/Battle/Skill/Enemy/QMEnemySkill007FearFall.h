#pragma once
// The enemy blinks to the middle of the field ("e_blink1"), stuns every
// attackable hero on the screen for sv1 s without damage ("e_ult": instant
// area 40000 of (1280, 720) at (640, 360)) and blinks back to where it stood
// ("e_blink2"). A cast cut short puts it back there too.

#include "Classes/Battle/Skill/Family/QMSkillJump.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"

class QMEnemySkill007FearFall : public QMLuaSubSkill {
public:
    static constexpr int kId = 91007;

    static QMEnemySkill007FearFall* create(QMUnit* owner);
    using QMLuaSubSkill::init;
    bool init(QMUnit* owner);
    void onCast() override;
    void onSkillEnd() override;
    void Fire() override;

    bool isAway() const { return jump_.isAway(); }

private:
    void onFearEvent(const std::string& name);

    QMSkillJump jump_;
};
