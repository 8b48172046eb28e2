#pragma once
// The strike family: a sub skill that jumps to one enemy and strikes it. At
// the cast it picks the enemy (PvE: attackable units of the enemy list whose x
// lies strictly inside the owner's reach from the enemy area's left edge; PvP:
// attackable heroes of another camp), the nearest (smallest x) or the strongest
// (most hit points); without one it jumps on its own spot. Events: "e_blink1"
// leaves (hidden), "e_atk" restarts the cooldown and strikes, "e_blink2" comes
// back to the formation. A cast cut short comes back in onSkillEnd.

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Skill/Family/QMSkillAreaDesc.h"
#include "Classes/Battle/Skill/Family/QMSkillJump.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"

#include <optional>

class QMJumpStrikeSkill : public QMLuaSubSkill {
public:
    enum class Pick { Nearest, Strongest };

    struct Descriptor {
        Pick pick = Pick::Nearest;
        // With an area: placed above the target point (offsetY); without: the
        // target takes the standard record itself.
        std::optional<QMSkillAreaDesc> area;
    };

    void onCast() override;
    void onSkillEnd() override;
    void Fire() override;
    void go();
    void back();

    QMUnit* getTargetUnit() const;
    engine::Vec2 getJumpPoint() const { return point_; }
    bool isDisappeared() const { return jump_.isHidden(); }

protected:
    bool initStrike(int id, QMUnit* owner, const Descriptor& descriptor);

    const Descriptor* strike_ = nullptr;
    QMHandle<QMUnit> target_;
    engine::Vec2 point_;
    QMSkillJump jump_;

private:
    void chooseTarget();
    void onStrikeEvent(const std::string& name);
};
