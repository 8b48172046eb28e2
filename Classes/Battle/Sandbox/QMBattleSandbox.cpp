/*
 * Runs a small battle from one scene node: it puts units on the field, turns creation events into
 * bullets and areas, and closes each frame. The units, bullets and areas are children of this node
 * and are also listed on the shared QMGameState, which update, startFight, endFight and digest
 * work from. Creation events are handled only between onEnter and onExit, so the node must be in a
 * running scene before units shoot. Add the units first and call startFight afterwards.
 */
#include "Classes/Battle/Sandbox/QMBattleSandbox.h"

#include <cstring>

#include "Classes/Battle/Aoe/QMAoeConfig.h"
#include "Classes/Battle/Aoe/QMAoeManager.h"
#include "Classes/Battle/Aoe/QMBaseAoe.h"
#include "Classes/Battle/Bullet/QMBaseBullet.h"
#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Bullet/QMBulletManager.h"
#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/Collider/QMColliderManager.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMEnemyManager.h"
#include "Classes/Battle/Unit/QMHeroManager.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/VornTools.h"

// Normally onExit has already removed the observers and cleared the flag; this covers a node
// destroyed while still registered, so the centre keeps no pointer to it.
QMBattleSandbox::~QMBattleSandbox() {
    if (m_observing) {
        ObserverCenter::getInstance()->removeObserver(this, EVENT_CREATE_BULLET);
        ObserverCenter::getInstance()->removeObserver(this, EVENT_CREATE_AOE);
    }
}

bool QMBattleSandbox::init() {
    if (!Node::init()) return false;
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

void QMBattleSandbox::onEnter() {
    Node::onEnter();
    // Keeps a repeated enter from registering twice, which would build two bullets for one event.
    if (m_observing) return;
    m_observing = true;
    ObserverCenter::getInstance()->addObserver(this, &QMBattleSandbox::onCreate, EVENT_CREATE_BULLET);
    ObserverCenter::getInstance()->addObserver(this, &QMBattleSandbox::onCreate, EVENT_CREATE_AOE);
}

void QMBattleSandbox::onExit() {
    if (m_observing) {
        // Clearing the flag lets a later onEnter register again and tells the destructor there is
        // nothing left to remove.
        m_observing = false;
        ObserverCenter::getInstance()->removeObserver(this, EVENT_CREATE_BULLET);
        ObserverCenter::getInstance()->removeObserver(this, EVENT_CREATE_AOE);
    }
    Node::onExit();
}

// One handler serves both events. The payload arrives untyped, so the event id alone decides which
// struct it is read as; each id must be sent with its own payload type.
void QMBattleSandbox::onCreate(int eventId, void* data) {
    if (data == nullptr) return;
    QMGameState* state = QMGameState::getInstance();
    if (eventId == EVENT_CREATE_BULLET) {
        const auto* request = static_cast<const CreateBulletPayload*>(data);
        QMBaseBullet* bullet = QMBulletManager::getInstance()->createBullet(request->config);
        if (bullet == nullptr) return;
        bullet->setPosition(request->x, request->y);
        // The shooter may be gone by now, in which case get() gives null and the bullet keeps the
        // camp it was created with.
        if (QMUnit* shooter = request->config->shooter.get()) bullet->setCamp(shooter->getCamp());
        addChild(bullet);
        state->bullets.push_back(bullet);
        // Counted only after the bullet was built and listed, so requests that gave null do not
        // show in getBulletsBuilt.
        ++m_bulletsBuilt;
    } else if (eventId == EVENT_CREATE_AOE) {
        const auto* request = static_cast<const CreateAoePayload*>(data);
        QMBaseAoe* aoe = QMAoeManager::getInstance()->createAoe(request->config);
        if (aoe == nullptr) return;
        addChild(aoe);
        aoe->setPosition(request->x, request->y);
        if (QMUnit* caster = request->config->caster.get()) aoe->setCamp(caster->getCamp());
        state->aoes.push_back(aoe);
        ++m_aoesBuilt;
    }
}

// The sweep comes last so that it sees the lists as this frame's collisions left them.
void QMBattleSandbox::update(float dt) {
    QMColliderManager::getInstance()->RunColliderSystem(dt);
    QMGameState::getInstance()->sweep();
}

void QMBattleSandbox::place(QMUnit* unit, const engine::Vec2& position) {
    addChild(unit);
    unit->setPosition(position.x, position.y);
    // Colliders are worked out after the move; done earlier, they would describe the position the
    // unit had before.
    for (QMCollider* collider : unit->getColliders()) collider->calCollider();
}

QMBaseShip* QMBattleSandbox::addShip() {
    QMBaseShip* ship = QMBaseShip::create();
    if (ship == nullptr) return nullptr;
    ship->setCamp(UnitCamp::Player);
    // Half the width and height put a ship positioned by its centre with its edges on x = 0 and y
    // = 0.
    place(ship, engine::Vec2(Constant::SHIP_WIDTH * 0.5f, Constant::SHIP_HEIGHT * 0.5f));
    QMGameState::getInstance()->ship = ship;
    return ship;
}

QMBaseHero* QMBattleSandbox::addHero(const QMHeroValue& value, int slot) {
    QMBaseHero* hero = QMHeroManager::getInstance()->createHero(value);
    if (hero == nullptr) return nullptr;
    // Slot and camp are set before place, so the hero already has both when it joins the scene.
    hero->setSlot(slot);
    hero->setCamp(UnitCamp::Player);
    place(hero, VornTools::getHeroGridPos(slot));
    QMGameState::getInstance()->heroes.push_back(hero);
    return hero;
}

QMBaseEnemy* QMBattleSandbox::addEnemy(const EnemyValue& value, const engine::Vec2& position) {
    QMBaseEnemy* enemy = QMEnemyManager::getInstance()->createZombie(value);
    if (enemy == nullptr) return nullptr;
    enemy->setCamp(UnitCamp::Enemy);
    place(enemy, position);
    QMGameState::getInstance()->enemies.push_back(enemy);
    return enemy;
}

// Touches only units already on the blackboard; one added later is not activated by this call. A
// battle without a ship is allowed.
void QMBattleSandbox::startFight() {
    QMGameState* state = QMGameState::getInstance();
    for (QMUnit* unit : state->liveHeroes()) unit->setActive(true);
    for (QMUnit* unit : state->liveEnemies()) unit->setActive(true);
    if (QMBaseShip* ship = state->getShip()) ship->setActive(true);
}

void QMBattleSandbox::endFight() {
    QMGameState* state = QMGameState::getInstance();
    for (QMUnit* unit : state->liveHeroes()) unit->onGameEnd();
    for (QMUnit* unit : state->liveEnemies()) unit->onGameEnd();
}

namespace {
// FNV-1a over the bytes of each value.
struct Digest {
    uint64_t value = 1469598103934665603ULL;
    template <class T>
    void add(const T& v) {
        // The value is hashed through its raw bytes, so floats must match bit for bit: 0.0 and
        // -0.0 compare equal but give different digests. Use it only with plain types that have no
        // padding.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ULL;
    }
};
} // namespace

uint64_t QMBattleSandbox::digest() const {
    Digest d;
    const QMGameState* state = QMGameState::getInstance();
    const auto addUnit = [&d](const QMUnit* unit) {
        d.add(unit->getPositionX());
        d.add(unit->getPositionY());
        // A unit without a state counts as 0 hit points instead of being left out, so its position
        // still enters the digest.
        d.add(unit->getState() ? unit->getState()->getCurHp() : 0);
    };
    for (const QMUnit* unit : state->liveHeroes()) addUnit(unit);
    for (const QMUnit* unit : state->liveEnemies()) addUnit(unit);
    // The order of these steps is part of the result: the same values added in another order give
    // another digest.
    if (const QMBaseShip* ship = state->getShip()) addUnit(ship);
    for (const QMEnity* bullet : QMGameState::live(state->bullets)) {
        d.add(bullet->getPositionX());
        d.add(bullet->getPositionY());
    }
    return d.value;
}
