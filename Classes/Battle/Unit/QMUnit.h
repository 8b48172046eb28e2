#pragma once
// The base of every fighting object: heroes, enemies and the player's ship. A battle entity
// with a kind, a side, a stat block, a hit-point bar, a buff container, skills, a controller
// and the counters that make it untouchable (invulnerable), hidden (disappear), silenced
// (interrupt) or stopped (timeStop). Each counter nests: the hook of its first raise and of
// its last lowering runs once, whoever raised it.
//
// It turns an attack record into damage, a floating number and a hit effect (beHurt), and
// carries the hooks that controllers, skills and the battle scene call at birth, death,
// interruption, time stop and game end. Auras reach it through the event hub while it is on
// the scene (EVENT_HALO_SKILL_START / _END).
//
// Hold a unit across frames by QMHandle<QMUnit>, never by a raw pointer. Main thread only.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/Battle/Buff/BuffType.h"
#include "Classes/Battle/Entity/QMEnity.h"
#include "Classes/Battle/Unit/QMAtkValue.h"
#include "Classes/Battle/Unit/UnitCamp.h"
#include "Classes/Battle/Unit/UnitType.h"
#include "engine/base/Ref.h"

class QMActionController;
class QMBaseBuff;
class QMBaseSkill;
class QMBuffContainer;
class QMHpbarHud;
class QMUnitState;

class QMUnit : public QMEnity {
public:
    // Where the floating numbers start, right of the body centre.
    static constexpr float kNumberOffsetX = 38.5f;
    static constexpr float kTintSeconds = 0.2f;
    static constexpr int kHpBarZOrder = 10;

    QMUnit();
    ~QMUnit() override;

    // Builds the body collider, the skeleton, the bones, the stat block, the bar and the
    // buff container from the hero or enemy row of `id`. False (logged) when the row or
    // its role-animation row is missing: a unit cannot stand without its body.
    bool initUnit(UnitType type, int id);

    UnitType getUnitType() const { return m_unitType; }
    void setUnitType(UnitType type) { m_unitType = type; }
    UnitCamp getCamp() const { return m_camp; }
    // Also the camp mask of every collider.
    void setCamp(UnitCamp camp);

    QMCollider* getBodyCollider() const;
    engine::Size getBodyColliderSize() const;
    // The body box's centre in the unit's parent space.
    engine::Vec2 getBodyColliderCenter() const;
    // The fire bone in world space (the unit's position without a bone).
    engine::Vec2 getFirePos() const;
    // Body and head bones in skeleton space ((0, 0) without the bone).
    engine::Vec2 getBodyCenter() const;
    engine::Vec2 getHeadPos() const;
    void setRoleAni(int track, const std::string& name, bool loop);

    bool ifBeAttackAble() const;
    bool ifCanUseSkill() const;

    void addInterrupt();
    void reduceInterrupt();
    void addTimeStop();
    void reduceTimeStop();
    void addDisappear();
    void reduceDisappear();
    void addInvulnerable() { ++m_invulnerable; }
    void reduceInvulnerable();
    int getInterrupt() const { return m_interrupt; }
    int getTimeStop() const { return m_timeStop; }
    int getDisappear() const { return m_disappear; }
    int getInvulnerable() const { return m_invulnerable; }

    // Hooks, in the order controllers and the scene use them.
    virtual void onBorn();
    virtual void onDead();
    virtual void onGameEnd();
    virtual void onInterrupt();
    virtual void onTimeStop();
    virtual void onTimeStopEnd();
    virtual void onDisappear();
    virtual void onDisappearEnd();
    virtual void addBuff(QMBaseBuff* buff);
    virtual void beHurt(QMAtkValue& atk, QMUnit* attacker);
    // Nothing in the base; the ship takes its hits at a point.
    virtual void beHurt(QMAtkValue& atk, QMUnit* attacker, engine::Vec2 point);
    virtual void beRecovery(int amount);
    virtual bool isMoving() const { return false; }
    virtual bool isNormalAttacking() const { return false; }
    // Skeleton time scale by current / base move speed (1 with no base speed).
    virtual void setSpineSpeedByMoveSpeed();
    // Fits the attack animation into the attack interval (0 while attack is locked).
    virtual void setSpineSpeedByAtkSpeed();
    virtual void changeHpbar();

    void freeze() override;
    void unfreeze() override;
    void destroy() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // Normal attacks: the attack lands on the skeleton event "e_atk" (which runs the
    // normal-attack callback) and the end of "atk", "atk2", "atk3" or "ult" clears the
    // attacking flag. Controllers install these listeners in their attack states.
    void listenToAttack();
    void listenToAttackEnd();
    // A cast's state ends when the skill's own animation completes, whatever the table names
    // it ("skill1", "skill2", "skill" ...), as well as on the attack animations.
    void listenToCastEnd(const QMBaseSkill* skill);
    virtual void onAttackEvent(const std::string& name);
    void onAttackAniEnd(const std::string& name);
    void setNormalAttackCallback(std::function<void()> callback) { m_normalAttack = std::move(callback); }
    void runNormalAttack() {
        if (m_normalAttack) m_normalAttack();
    }

    void removeBuff(QMBaseBuff* buff);
    bool isImmunizeBuff(BuffType type) const { return m_immune.count(type) != 0; }
    void addImmune(BuffType type) { m_immune.insert(type); }

    // Adds a non-main skill as a child and appends it to the skills.
    void addSkill(QMBaseSkill* skill);
    const std::vector<engine::RefPtr<QMBaseSkill>>& getSkills() const { return m_skills; }
    // The first skill that answers isActive becomes the active one; false when none.
    bool checkActiveSkill();
    QMBaseSkill* getActiveSkill() const;
    int getActiveSkillIndex() const { return m_activeSkillIndex; }

    QMUnitState* getState() const { return m_state.get(); }
    QMHpbarHud* getHpBar() const { return m_hpBar.get(); }
    QMBuffContainer* getBuffContainer() const { return m_buffs.get(); }
    QMActionController* getController() const { return m_controller.get(); }
    // Adds the controller as a child and keeps it.
    void setController(QMActionController* controller);

    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool isBirthDone() const { return m_birthDone; }
    void setBirthDone(bool done) { m_birthDone = done; }
    bool isDead() const { return m_dead; }
    void setDead(bool dead) { m_dead = dead; }
    float getCooldown() const { return m_cooldown; }
    void setCooldown(float seconds) { m_cooldown = seconds; }
    float getAtkAniDuration() const { return m_atkAniDuration; }
    bool getNormalAttacking() const { return m_normalAttacking; }
    void setNormalAttacking(bool attacking) { m_normalAttacking = attacking; }
    bool isTinted() const { return m_tinted; }

protected:
    UnitType m_unitType = UnitType::Hero;
    engine::RefPtr<QMHpbarHud> m_hpBar;
    engine::RefPtr<QMBuffContainer> m_buffs;
    bool m_active = false;
    bool m_birthDone = false;
    bool m_dead = false;
    int m_invulnerable = 0;
    int m_disappear = 0;
    int m_interrupt = 0;
    int m_timeStop = 0;
    engine::RefPtr<QMUnitState> m_state;
    float m_cooldown = 0.0f;
    float m_atkAniDuration = 0.0f;
    bool m_normalAttacking = false;
    bool m_tinted = false;
    float m_tintTime = 0.0f;
    UnitCamp m_camp = UnitCamp::Player;
    engine::RefPtr<QMActionController> m_controller;
    std::vector<engine::RefPtr<QMBaseSkill>> m_skills;
    int m_activeSkillIndex = -1;
    std::set<BuffType> m_immune;
    std::function<void()> m_normalAttack;
    std::string m_castAnimation;

    // The stat block, the bar sized to the body and the buff container; shared with the ship.
    void createParts();
    // Measures "atk" once the skeleton exists. Bones are looked up when used, so nothing
    // points into a skeleton that has been taken away.
    void readSkeleton();
    engine::Vec2 bonePosition(const char* bone) const;
    // The time-stop counter (a freeze buff) holds the skeleton too.
    bool holdsSkeleton() const override { return QMEnity::holdsSkeleton() || m_timeStop > 0; }
    // Floating-number and hit-effect events.
    void raiseNumber(int numType, int style, engine::Vec2 point, int amount) const;
    void raiseHitEffect(const std::string& aniName, engine::Vec2 point) const;

private:
    bool m_observing = false;
    void onHaloEvent(int eventId, void* data);
};
