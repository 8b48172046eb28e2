#pragma once
// The hero vanishes to the point ("e_blink1"), strikes there at every "e_ult"
// (instant area 40000 of (sv2, sv3), a sixth of the damage each, the sixth
// strike a sure critical hit) and returns to its formation ("e_blink2"). A cast
// cut short brings the hero back, visible and touchable again.

#include "Classes/Battle/Skill/Family/QMSkillJump.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"

class QMSkill064SwordDance : public QMLuaMainSkill {
public:
    static constexpr int kId = 90064;

    static QMSkill064SwordDance* create(QMUnit* owner);
    using QMLuaMainSkill::init;
    bool init(QMUnit* owner);
    void onCast() override;
    void onSkillEnd() override;
    void Fire() override;
    void go();
    void back();

    int getHitCounter() const { return hits_; }
    bool isDisappeared() const { return jump_.isHidden(); }

private:
    void onDanceEvent(const std::string& name);

    QMSkillJump jump_;
    int hits_ = 0;
};
