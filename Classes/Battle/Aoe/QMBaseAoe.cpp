/*
 * Builds an area effect from its config and its table row, and turns each strike into damage and
 * buffs. init copies the row and the config's values and adds the boxes. aoeActive then tests
 * those boxes against the ship or against the unit layers, and each hit is handled in onCollider,
 * which uses the stored attack, caster and buff configs. update only drives the state machine, so
 * a strike happens when something calls aoeActive.
 */
#include "Classes/Battle/Aoe/QMBaseAoe.h"

#include "Classes/Battle/Aoe/QMAoeConfig.h"
#include "Classes/Battle/Buff/QMBuffManager.h"
#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/Collider/QMColliderManager.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "engine/base/Log.h"

// Both refusals come before any member is written. A table that is not loaded counts as a missing
// row.
bool QMBaseAoe::init(const QMAoeConfig* config) {
    if (config == nullptr) return false;
    const QMDataManager* data = QMDataManager::getInstance();
    const Aoe_Info* row = data->m_AoeInfo ? data->m_AoeInfo->getInfoById(config->id) : nullptr;
    if (row == nullptr) {
        engine::logError("QMBaseAoe: no area-effect row %d", config->id);
        return false;
    }
    m_row = *row;
    // A row without an animation file still runs the base init, so the effect exists and can
    // strike with nothing to draw.
    if (m_row.aniResFile.empty())
        QMEnity::init("", "");
    else
        QMEnity::init(kFolder + m_row.aniResFile + ".json", kFolder + m_row.aniResFile + ".atlas");
    const engine::Vec2 anchor(m_row.anchorX, m_row.anchorY);
    addCollider(ColliderGroup::Aoe, config->size, anchor);
    QMUnit* caster = config->caster.get();
    if (caster == nullptr || caster->getCamp() == UnitCamp::Player) {
        setFlipX(false);
        addCollider(ColliderGroup::Aoe, config->size, anchor);
    } else {
        setFlipX(true);
        // The anchor is mirrored around the middle of the box: x 0.25 becomes 0.75, while 0.5
        // stays put.
        addCollider(ColliderGroup::Aoe, config->size, engine::Vec2(1.0f - anchor.x, anchor.y));
    }
    m_id = config->id;
    m_caster = config->caster;
    m_attack = config->atkValue;
    // Set after the copy above, which would otherwise overwrite the row's hit animation with the
    // config's.
    m_attack.hitAniName = m_row.hitAniName;
    m_targetType = config->targetType;
    m_buffConfigs = config->buffConfigs;
    return true;
}

// Reaches only the boxes that exist now, so call it after init.
void QMBaseAoe::setCamp(UnitCamp camp) {
    for (QMCollider* collider : m_colliders) collider->setCampMask(static_cast<int>(camp));
}

void QMBaseAoe::update(float dt) { updateFsm(dt); }

void QMBaseAoe::aoeActive() {
    // Counted before the targets are looked up, so a strike that finds no ship counts too.
    ++m_strikes;
    QMColliderManager* colliders = QMColliderManager::getInstance();
    // A strike may end in the effect's own removal; keep it until the strike is over.
    engine::RefPtr<QMBaseAoe> keep(this);
    // Loop over a copy: a hit may change m_colliders, which would invalidate the iteration.
    const std::vector<QMCollider*> boxes = m_colliders;
    switch (m_targetType) {
        case UnitType::Ship: {
            QMBaseShip* ship = QMGameState::getInstance()->getShip();
            QMCollider* body = ship ? ship->getBodyCollider() : nullptr;
            if (body == nullptr) return;
            for (QMCollider* box : boxes) colliders->CheckColliderWithCollider(box, body);
            return;
        }
        case UnitType::Hero:
        case UnitType::Enemy:
            // Both target types test both layers; the target type does not tell heroes from
            // enemies here.
            for (QMCollider* box : boxes) {
                colliders->CheckColliderWithLayer(box, ColliderGroup::EnemyBody);
                colliders->CheckColliderWithLayer(box, ColliderGroup::HeroBody);
            }
            return;
    }
}

void QMBaseAoe::onCollider(QMCollider* self, QMCollider* other) {
    auto* unit = other ? dynamic_cast<QMUnit*>(other->getParent()) : nullptr;
    // A unit that is invulnerable or not attackable gets neither the damage nor the buffs.
    if (unit == nullptr || unit->getInvulnerable() > 0 || !unit->ifBeAttackAble()) return;
    QMUnit* caster = m_caster.get();
    // beHurt may lead to the unit's removal, and addBuff still needs it afterwards.
    engine::RefPtr<QMUnit> keep(unit);
    // The ship takes damage only, no buffs, and is told the centre of the overlap as the hit
    // point: an overlap from x 100 to 140 gives 120.
    if (unit->getUnitType() == UnitType::Ship) {
        if (m_attack.attackValue == 0) return;
        const engine::Rect overlap = VornTools::calIntersection(self->getBoundingRect(), other->getBoundingRect());
        unit->beHurt(m_attack, caster, engine::Vec2(overlap.getMidX(), overlap.getMidY()));
        return;
    }
    // An attack of 0 skips the damage but still hands out the buffs. Each unit gets buff objects
    // of its own, since a buff holds one owner and one timer.
    if (m_attack.attackValue != 0) unit->beHurt(m_attack, caster);
    for (const QMBuffConfig& config : m_buffConfigs)
        unit->addBuff(QMBuffManager::getInstance()->createBuff(caster, config));
}
