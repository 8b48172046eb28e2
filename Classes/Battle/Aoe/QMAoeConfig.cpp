/*
 * Fills auto-released area effect descriptions. The interval builder starts from the instant one
 * and then overrides the type and adds the timing, so the fields common to both are set in one
 * place. Buff configs are not taken here; the caller adds them before the config is used.
 */
#include "Classes/Battle/Aoe/QMAoeConfig.h"

#include "Classes/Battle/Unit/QMUnit.h"

QMAoeConfig* QMAoeConfig::createInstant(int id, QMUnit* caster, const QMAtkValue& atk, const engine::Size& size,
                                        UnitType targetType) {
    auto* config = new QMAoeConfig();
    config->autorelease();
    config->type = AoeType::Instant;
    config->id = id;
    config->caster = caster;
    config->atkValue = atk;
    config->size = size;
    config->targetType = targetType;
    return config;
}

QMAoeConfig* QMAoeConfig::createInterval(int id, QMUnit* caster, const QMAtkValue& atk, const engine::Size& size,
                                         UnitType targetType, float duration, float interval) {
    QMAoeConfig* config = createInstant(id, caster, atk, size, targetType);
    config->type = AoeType::Interval;
    config->duration = duration;
    config->interval = interval;
    return config;
}

QMAoeConfig* QMAoeConfig::createInterval(int id, QMUnit* caster, const QMAtkValue& atk, const engine::Size& size,
                                         float duration, float interval) {
    // Chooses the same target type that createInstant uses when none is given.
    return createInterval(id, caster, atk, size, UnitType::Enemy, duration, interval);
}
