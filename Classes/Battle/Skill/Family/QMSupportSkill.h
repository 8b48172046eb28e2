#pragma once
// The support family: a cast base whose Fire heals or buffs units of the
// owner's side, chosen by a rule: the lowest-health ally (attackable or not
// dead; the owner when nobody is lower), the owner, every not-dead ally, one
// random ally, or the ship (healing only). The heal is the standard record's
// value D; the buff is built at fire time unless prepared at init.
// The sub skills of this family are ready whenever their cooldown ends; a main
// skill calls fireSupport from its own Fire.

#include "Classes/Battle/Skill/Family/QMSkillBuffDesc.h"
#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"

#include <optional>

enum class QMSupportReceiver { LowestAttackable, LowestAlive, Owner, AllAlive, RandomAlive, Ship };

struct QMSupportSpec {
    QMSupportReceiver receiver = QMSupportReceiver::Owner;
    bool heal = false;
    bool healVisual = false;
    std::optional<QMSkillBuffDesc> buff;
    bool prepared = false;
};

class QMSupportSkill : public QMLuaSubSkill {
public:
    void Fire() override;
    bool isHaveTarget() override { return true; }

    // One support action of any skill (the main skills call it from their Fire).
    static void fireSupport(const QMBaseSkill& skill, const QMSupportSpec& spec, const QMBuffConfig* prepared);

protected:
    bool initSupport(int id, QMUnit* owner, const QMSupportSpec& spec);
    // The prepared buff, once, from the level-1 values: a later skill level leaves it.
    void initBuff();

    const QMSupportSpec* spec_ = nullptr;
    std::optional<QMBuffConfig> prepared_;
};
