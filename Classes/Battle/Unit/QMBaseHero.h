#pragma once
// A hero built from a hero value: up to three skills by its skill levels (the main skill kept
// apart from the others), a hero controller and a hero AI. Its normal attack is a homing
// bullet of its row's bullet at the AI's target, raised as EVENT_CREATE_BULLET.

#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Data/QMHeroInfo.h"

class QMAI;
class QMHeroValue;
class QMLuaMainSkill;

class QMBaseHero : public QMUnit {
public:
    static constexpr float kFullBarHideDelay = 1.5f;

    QMBaseHero();
    ~QMBaseHero() override;
    static QMBaseHero* create(const QMHeroValue& value);
    using QMUnit::init;
    virtual bool init(const QMHeroValue& value);

    // The normal attack: a homing bullet at the AI's target (nothing without one).
    void fireFunc();
    // The attack event listener: the sound, then the normal attack on "e_atk".
    void Fire(const std::string& eventName) { onAttackEvent(eventName); }
    void onAttackEvent(const std::string& name) override;

    void update(float dt) override;
    void freeze() override;
    void unfreeze() override;
    void onBorn() override;
    void onDead() override;
    void addBuff(QMBaseBuff* buff) override;
    void changeHpbar() override;
    bool isNormalAttacking() const override { return m_normalAttacking; }

    int getHeroId() const { return m_heroId; }
    const Hero_Info& getRow() const { return m_row; }
    QMLuaMainSkill* getMainSkill() const { return m_mainSkill.get(); }
    QMAI* getAI() const { return m_ai.get(); }
    int getSlot() const { return m_slot; }
    // The grid slot (0 to 5) the battle scene placed the hero in.
    void setSlot(int slot) { m_slot = slot; }

private:
    int m_heroId = 0;
    // A copy: the table may be reloaded while the hero fights.
    Hero_Info m_row;
    engine::RefPtr<QMLuaMainSkill> m_mainSkill;
    int m_slot = 0;
    engine::RefPtr<QMAI> m_ai;
};
