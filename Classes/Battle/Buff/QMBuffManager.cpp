/*
 * Picks the buff class for a config with one switch on its type, then passes caster and config on
 * unchanged to that class's create function. The manager is a function-local static built on the
 * first getInstance call, and createBuff keeps nothing between calls.
 */
#include "Classes/Battle/Buff/QMBuffManager.h"

#include "Classes/Battle/Buff/QMBuffKinds.h"
#include "engine/base/Log.h"

QMBuffManager* QMBuffManager::getInstance() {
    static QMBuffManager instance;
    return &instance;
}

// Stateless: nothing to drop.
void QMBuffManager::resetInstance() {}

QMBaseBuff* QMBuffManager::createBuff(QMUnit* caster, const QMBuffConfig& config) const {
    switch (config.type) {
        case BuffType::Prop: return QMBuffProp::create(caster, config);
        case BuffType::Slow: return QMBuffSlow::create(caster, config);
        case BuffType::KnockBack: return QMBuffKnockBack::create(caster, config);
        case BuffType::Freeze: return QMBuffFreeze::create(caster, config);
        // Burn and Poison share one class; the whole config goes along, so its type still tells
        // them apart.
        case BuffType::Burn:
        case BuffType::Poison: return QMBuffDot::create(caster, config);
        case BuffType::Vine: return QMBuffVine::create(caster, config);
        case BuffType::Stun: return QMBuffStun::create(caster, config);
    }
    engine::logWarning("QMBuffManager: no buff of type %d", static_cast<int>(config.type));
    return nullptr;
}
