#pragma once
// What a caster wants an area effect to be. Nobody builds one itself: fill a config and
// raise EVENT_CREATE_AOE with it and the point; the battle scene builds the effect through
// QMAoeManager. Built auto-released, so it lives until the end of the frame unless kept.
// The caster is held by handle.

#include <vector>

#include "Classes/Battle/Aoe/AoeType.h"
#include "Classes/Battle/Buff/QMBuffConfig.h"
#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Unit/QMAtkValue.h"
#include "Classes/Battle/Unit/UnitType.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class QMUnit;

class QMAoeConfig : public engine::Ref {
public:
    static QMAoeConfig* createInstant(int id, QMUnit* caster, const QMAtkValue& atk, const engine::Size& size,
                                      UnitType targetType = UnitType::Enemy);
    static QMAoeConfig* createInterval(int id, QMUnit* caster, const QMAtkValue& atk, const engine::Size& size,
                                       UnitType targetType, float duration, float interval);
    static QMAoeConfig* createInterval(int id, QMUnit* caster, const QMAtkValue& atk, const engine::Size& size,
                                       float duration, float interval);
    void addBuffConfig(const QMBuffConfig& config) { buffConfigs.push_back(config); }

    AoeType type = AoeType::Instant;
    int id = 0;
    QMHandle<QMUnit> caster;
    QMAtkValue atkValue;
    engine::Size size;
    float duration = 0.0f;
    float interval = 0.0f;
    // Ship: the player's ship only; Hero or Enemy: hero and enemy bodies of the other camps.
    UnitType targetType = UnitType::Enemy;
    std::vector<QMBuffConfig> buffConfigs;
};
