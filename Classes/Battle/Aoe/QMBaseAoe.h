#pragma once
// A battle object that strikes every unit inside its boxes, once (QMAoeInstant) or over a
// duration (QMAoeInterval), usually while its animation plays on the spot. It is not part
// of the collider pass: each strike tests its boxes against the unit layers at that moment.
// An effect cast from the enemy side is drawn mirrored, its second box at the mirrored
// anchor; a unit inside both boxes is struck twice.
//
// The caster is held by handle: an effect whose caster has been swept still strikes, with
// no attacker named.

#include <vector>

#include "Classes/Battle/Buff/QMBuffConfig.h"
#include "Classes/Battle/Entity/QMEnity.h"
#include "Classes/Battle/Fsm/QMFsm.h"
#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMAtkValue.h"
#include "Classes/Battle/Unit/UnitCamp.h"
#include "Classes/Battle/Unit/UnitType.h"
#include "Classes/Data/QMAoeInfo.h"

class QMAoeConfig;

class QMBaseAoe : public QMEnity, public QMFsm {
public:
    static constexpr const char* kFolder = "spine/aoe/";

    using QMEnity::init;
    // False (logged) when the id has no area-effect row: no effect is built.
    virtual bool init(const QMAoeConfig* config);

    void setCamp(UnitCamp camp);
    QMUnit* getCaster() const { return m_caster.get(); }
    void addBuffConfig(const QMBuffConfig& config) { m_buffConfigs.push_back(config); }
    // One strike over both boxes.
    void aoeActive();
    void onCollider(QMCollider* self, QMCollider* other) override;
    void update(float dt) override;

    int getId() const { return m_id; }
    const Aoe_Info& getRow() const { return m_row; }
    UnitType getTargetType() const { return m_targetType; }
    // Strikes so far (tests and the benchmark read it).
    int getStrikeCount() const { return m_strikes; }

protected:
    int m_id = 0;
    Aoe_Info m_row;
    QMHandle<QMUnit> m_caster;
    QMAtkValue m_attack;
    UnitType m_targetType = UnitType::Enemy;
    std::vector<QMBuffConfig> m_buffConfigs;
    int m_strikes = 0;
};
