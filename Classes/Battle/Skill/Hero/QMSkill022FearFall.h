#pragma once
// The hero blinks to the middle of the field ("e_blink1"), strikes every enemy
// on the screen with the standard record and stuns it for sv2 s ("e_ult":
// instant area 40000 of (1280, 720) at (640, 360)) and blinks back to its formation place
// ("e_blink2"). A cast cut short brings the hero back and lowers what it raised.

#include "Classes/Battle/Skill/Family/QMSkillJump.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"

class QMSkill022FearFall : public QMLuaMainSkill {
public:
    static constexpr int kId = 90022;

    static QMSkill022FearFall* create(QMUnit* owner);
    using QMLuaMainSkill::init;
    bool init(QMUnit* owner);
    void onCast() override;
    void onSkillEnd() override;
    void Fire() override;

    bool isAway() const { return jump_.isAway(); }

private:
    void onFearEvent(const std::string& name);

    QMSkillJump jump_;
};
