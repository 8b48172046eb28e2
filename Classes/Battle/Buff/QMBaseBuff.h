#pragma once
// A timed state on a unit: attribute changes (the config's properties), an optional effect
// animation, and what its kind adds (a slow, a push, a freeze, ticks of damage, a root, a
// stun). Made by QMBuffManager, handed to QMUnit::addBuff; the unit's QMBuffContainer keeps
// it as a child from onStart to onEnd. Each kind runs its own frame update and removes
// itself from its owner when its time is up.
//
// The caster and the owner are held by handle: a buff whose caster has been swept still
// runs and ends, and deals its ticks with no attacker.

#include <string>

#include "Classes/Battle/Buff/QMBuffConfig.h"
#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class SkeletonAnimation;
}

class QMBaseBuff : public engine::Node {
public:
    static constexpr const char* kEffectJson = "spine/effect/buff.json";
    static constexpr const char* kEffectAtlas = "spine/effect/buff.atlas";

    QMBaseBuff();
    ~QMBaseBuff() override;

    using Node::init;
    virtual bool init(QMUnit* caster, const QMBuffConfig& config);
    virtual void onStart();
    virtual void onEnd();
    virtual void onHurt() {}
    virtual void onDead() {}
    // A new buff of the same kind from the same caster and config.
    virtual QMBaseBuff* clone() const = 0;
    virtual void addEffect() {}
    virtual void removeEffect() {}

    // Same id, caster and type: a second such buff refreshes the first instead of stacking.
    bool same(const QMBaseBuff* other) const;
    void resetTime();
    // Ends the buff (through its owner) once a non-negative duration has run out.
    void reduceTime(float dt);
    void buffPause();
    void buffResume();
    std::map<StateBuffType, float> getPropMap() const { return m_config.props; }

    const QMBuffConfig& getConfig() const { return m_config; }
    BuffType getType() const { return m_config.type; }
    int getId() const { return m_config.id; }
    QMUnit* getCaster() const { return m_caster.get(); }
    const QMHandle<QMUnit>& getCasterHandle() const { return m_caster; }
    QMUnit* getOwner() const { return m_owner.get(); }
    void setOwner(QMUnit* owner);
    float getRemaining() const { return m_remaining; }
    engine::SkeletonAnimation* getEffect() const { return m_effect.get(); }
    bool isStarted() const { return m_started; }

protected:
    QMBuffConfig m_config;
    QMHandle<QMUnit> m_caster;
    QMHandle<QMUnit> m_owner;
    float m_remaining = 0.0f;
    engine::RefPtr<engine::SkeletonAnimation> m_effect;
    bool m_started = false;

    // The owner's skeleton speed after a move- or attack-speed change.
    void refreshSpineSpeed(StateBuffType key, float rate, bool ending);

private:
    void createEffect();
    void applyProps(bool remove);
};

// The kinds share the base's life cycle and differ only in their frame update and in what
// their start and end add; each is a thin class over this template.
template <class Kind>
class QMBuffKind : public QMBaseBuff {
public:
    static Kind* create(QMUnit* caster, const QMBuffConfig& config) {
        return engine::makeAutoreleased<Kind>([&](Kind* buff) { return buff->init(caster, config); });
    }
    QMBaseBuff* clone() const override { return create(m_caster.get(), m_config); }
};
