#pragma once
// A battlefield without a battle scene: it plays the scene's part for the units of this
// folder (builds bullets and area effects on EVENT_CREATE_BULLET / EVENT_CREATE_AOE, runs
// the collision pass and the blackboard's sweep after every unit has moved) so that tests,
// the benchmarks and developer tools can fight a battle headless at the fixed step. The
// battle scenes do the same work in their own frame; this is the small shared stand-in.
//
//   QMBattleSandbox* field = QMBattleSandbox::create();
//   scene->addChild(field);
//   field->addShip();
//   field->addHero(value, 0);
//   field->addEnemy(enemyValue, {1200, 300});
//   field->startFight();                 // the units become active
//
// Main thread only. Registers its observers while it is on the scene.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class QMBaseEnemy;
class QMBaseHero;
class QMBaseShip;
class QMHeroValue;
class QMUnit;
struct EnemyValue;

class QMBattleSandbox : public engine::Node {
public:
    // Runs after every unit's own update of the frame.
    static constexpr int kUpdatePriority = 1000;

    static QMBattleSandbox* create() { return engine::makeAutoreleased<QMBattleSandbox>(); }
    ~QMBattleSandbox() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Places the ship at the field's left edge and names it on the blackboard.
    QMBaseShip* addShip();
    // A player hero on PvE grid slot 0..5; null when the hero cannot be built.
    QMBaseHero* addHero(const QMHeroValue& value, int slot);
    QMBaseEnemy* addEnemy(const EnemyValue& value, const engine::Vec2& position);
    // Every unit on the blackboard becomes active (the fight starts) or stops.
    void startFight();
    void endFight();

    // A digest of every unit's position and hit points (and every bullet's position), in
    // list order: equal digests mean the same battle state.
    uint64_t digest() const;
    int getBulletsBuilt() const { return m_bulletsBuilt; }
    int getAoesBuilt() const { return m_aoesBuilt; }

private:
    bool m_observing = false;
    int m_bulletsBuilt = 0;
    int m_aoesBuilt = 0;

    void onCreate(int eventId, void* data);
    void place(QMUnit* unit, const engine::Vec2& position);
};
