/*
 * Draws the energy as a number and a row of units, driven by a small state machine that update()
 * steps each frame. follow() copies the battle state's energy into m_shown and repaints just the
 * units between the old and the new value; drain() lowers m_shown step by step after a main skill.
 * setMaxEnergy() has to be called to create the units, and until then the painting loops find
 * nothing to draw. A full row rests in Full, where no frame work is done, until
 * EVENT_ACTIVE_MAIN_SKILL moves it to Drain.
 */
#include "Classes/BattleScene/Hud/QMGameEnergyBar2.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/TextBase.h"

#include <algorithm>
#include <string>

namespace {

// One skeleton serves both flashes: "eb_nengliang" for a single unit and "eb_nengliang2" for the
// whole row.
constexpr const char* kSkeletonJson = "spine/ui/ui_energybar.json";
constexpr const char* kSkeletonAtlas = "spine/ui/ui_energybar.atlas";

// The part after the decimal point as a percentage: 3.25 gives 25, a whole number gives 0.
float fraction(double value) { return static_cast<float>((value - static_cast<int>(value)) * 100.0); }

} // namespace

// --- one unit ---------------------------------------------------------------

QMGameEnergyBar2::EnergyUnit* QMGameEnergyBar2::EnergyUnit::create() { return engine::makeAutoreleased<EnergyUnit>(); }

bool QMGameEnergyBar2::EnergyUnit::init() {
    if (!engine::Node::init()) return false;
    m_empty = engine::Sprite::createWithSpriteFrameName("g_energyUnit_empty.png");
    // An empty sprite stands in when the frame is not loaded, so the members are never null when
    // they are used; the same holds for the icon and the glow below.
    if (m_empty == nullptr) m_empty = engine::Sprite::create();
    addChild(m_empty, -1);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("g_energyIcon.png");
    if (icon == nullptr) icon = engine::Sprite::create();
    m_fill = engine::ProgressTimer::create(icon);
    m_fill->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint's y of 0 pins the bar to its lower edge, and the change rate of 0 in x keeps
    // the full width at any percentage.
    m_fill->setMidpoint(engine::Vec2(0.5f, 0.0f));
    m_fill->setBarChangeRate(engine::Vec2(0.0f, 1.0f));
    m_fill->setScale(0.5f);
    m_fill->setPercentage(0.0f);
    addChild(m_fill);
    m_glow = engine::Sprite::createWithSpriteFrameName("g_energyIcon.png");
    if (m_glow == nullptr) m_glow = engine::Sprite::create();
    m_glow->setScale(0.5f);
    m_glow->setBlendFunc(engine::BlendFunc::ADDITIVE);
    m_glow->setVisible(false);
    addChild(m_glow);
    m_maxAni = SkeletonManager::getInstance()->createAnimation(kSkeletonJson, kSkeletonAtlas);
    if (m_maxAni != nullptr) {
        m_maxAni->setVisible(false);
        // Hides the flash after its one run. The listener belongs to the skeleton whose pointer it
        // captures, so the pointer is valid whenever it fires.
        m_maxAni->setCompleteListener([ani = m_maxAni](engine::TrackEntry*) { ani->setVisible(false); });
        addChild(m_maxAni);
    }
    return true;
}

void QMGameEnergyBar2::EnergyUnit::setPercent(float percent) { m_fill->setPercentage(percent); }

float QMGameEnergyBar2::EnergyUnit::getPercent() const { return m_fill->getPercentage(); }

// Has to show the skeleton again, because the complete listener hid it after the previous run.
void QMGameEnergyBar2::EnergyUnit::playMaxAni() {
    if (m_maxAni == nullptr) return;
    m_maxAni->setVisible(true);
    m_maxAni->setAnimation(0, "eb_nengliang", false);
}

// Clearing the tracks also ends a flash that is still running, so a unit emptied in the middle of
// it goes dark at once.
void QMGameEnergyBar2::EnergyUnit::stopMaxAni() {
    if (m_maxAni == nullptr) return;
    m_maxAni->setVisible(false);
    m_maxAni->clearTracks();
}

// --- the bar ----------------------------------------------------------------

QMGameEnergyBar2* QMGameEnergyBar2::create() { return engine::makeAutoreleased<QMGameEnergyBar2>(); }

bool QMGameEnergyBar2::init() {
    if (!engine::Node::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    LayoutNodes nodes(root, kLayoutFile);
    m_energyLabel = nodes.find<engine::ui::TextBase>("lbl_energy");
    m_maxLabel = nodes.find<engine::ui::TextBase>("lbl_energy_max");
    m_unitRow = nodes.find("NodeEnergy");
    if (!nodes.complete()) return false;
    addChild(root);
    m_shown = 0.0;
    m_maxEnergy = 10;
    m_energyLabel->setString("0");
    m_maxLabel->setString("10");
    initState(ENERGY_FOLLOW);
    scheduleUpdate();
    return true;
}

void QMGameEnergyBar2::onEnter() {
    engine::Node::onEnter();
    ObserverCenter::getInstance()->addObserver(this, &QMGameEnergyBar2::onActiveMainSkill, EVENT_ACTIVE_MAIN_SKILL);
}

void QMGameEnergyBar2::onExit() {
    ObserverCenter::getInstance()->removeObserver(this, EVENT_ACTIVE_MAIN_SKILL);
    engine::Node::onExit();
}

// The row and m_units are emptied together, since the vector holds plain pointers to children that
// the row owns. Unit i sits at 25 * i, so unit 3 is at x = 75.
void QMGameEnergyBar2::setMaxEnergy(int max) {
    m_maxEnergy = max;
    m_maxLabel->setString(std::to_string(max));
    m_unitRow->removeAllChildren();
    m_units.clear();
    for (int i = 0; i < max; ++i) {
        EnergyUnit* unit = EnergyUnit::create();
        unit->setPosition(engine::Vec2(kUnitPitch * static_cast<float>(i), 0.0f));
        m_unitRow->addChild(unit);
        m_units.push_back(unit);
    }
}

void QMGameEnergyBar2::onActiveMainSkill(int, void*) {
    // A further skill during Drain needs no change of state, as drain() reads the current energy
    // every frame.
    if (getCurState() == ENERGY_FOLLOW || getCurState() == ENERGY_FULL) changeState(ENERGY_DRAIN);
}

void QMGameEnergyBar2::update(float dt) { updateState(dt); }

void QMGameEnergyBar2::updateState(float) {
    switch (getCurState()) {
        case ENERGY_FOLLOW: follow(); break;
        case ENERGY_DRAIN: drain(); break;
        default: break;
    }
}

// Jumps straight to the current energy and compares it with the value shown before; an unchanged
// value repaints no unit.
void QMGameEnergyBar2::follow() {
    const double old = m_shown;
    m_shown = QMGameState::getInstance()->energy;
    m_energyLabel->setString(std::to_string(static_cast<int>(m_shown)));
    const int units = static_cast<int>(m_units.size());
    if (m_shown > old) {
        // Starts at the unit that held the old fraction. From 2.5 to 4.25, units 2 and 3 become
        // full and flash, and unit 4 gets 25 % at the weaker opacity.
        for (int i = static_cast<int>(old); i <= m_shown; ++i) {
            if (i < static_cast<int>(m_shown)) {
                if (i < units) {
                    m_units[i]->setPercent(100.0f);
                    m_units[i]->playMaxAni();
                    m_units[i]->setOpacity(255);
                }
            } else if (i < m_maxEnergy && i < units) {
                // The bounds matter at a full row: with 10 of 10 the loop reaches i = 10, one past
                // the last unit.
                m_units[i]->setPercent(fraction(m_shown));
                m_units[i]->setOpacity(150);
            }
        }
        // Once, after the row is filled: the full flash plays a single time.
        if (m_shown == static_cast<double>(m_maxEnergy)) changeState(ENERGY_FULL);
    } else if (m_shown < old) {
        // Down to the unit that holds the fraction: it shows what is left of it.
        for (int i = std::min(static_cast<int>(old), m_maxEnergy - 1); i >= static_cast<int>(m_shown); --i) {
            if (i >= units || i < 0) continue;
            // From 5.5 to 3.25, units 5 and 4 are emptied and unit 3 keeps 25 %.
            if (i > m_shown) {
                m_units[i]->setPercent(0.0f);
                m_units[i]->stopMaxAni();
            } else {
                m_units[i]->setPercent(fraction(m_shown));
            }
        }
    }
}

// Sinks the shown value towards the energy, which has already dropped. Once it meets or passes it,
// follow() takes over and sets m_shown to the energy itself.
void QMGameEnergyBar2::drain() {
    const double old = m_shown;
    m_shown -= kDrainPerFrame;
    const double energy = QMGameState::getInstance()->energy;
    if (m_shown <= energy) {
        changeState(ENERGY_FOLLOW);
        return;
    }
    const int units = static_cast<int>(m_units.size());
    // Covers the old and the new unit, so one that was just crossed is emptied too: from 8.1 to
    // 7.9, unit 8 goes to 0 % and unit 7 to about 90 %.
    for (int i = static_cast<int>(old); i >= static_cast<int>(m_shown); --i) {
        if (i >= m_maxEnergy || i >= units || i < 0) continue;
        if (i > m_shown) {
            m_units[i]->setPercent(0.0f);
            m_units[i]->stopMaxAni();
        } else {
            m_units[i]->setPercent(fraction(m_shown));
        }
    }
}

// Nothing to undo on leaving: the flash of Full takes itself off the row.
void QMGameEnergyBar2::leaveState(int) {}

void QMGameEnergyBar2::enterState(int id) {
    if (id != ENERGY_FULL) return;
    engine::SkeletonAnimation* flash = SkeletonManager::getInstance()->createAnimation(kSkeletonJson, kSkeletonAtlas);
    if (flash == nullptr) return;
    // The middle of the row, in whole numbers: 10 units span 0 to 225, which gives 112.
    flash->setPosition(engine::Vec2(static_cast<float>(((m_maxEnergy - 1) * 25) / 2), 0.0f));
    // Stretches the flash with the number of units: 10 units give 250 / 285, about 0.88.
    flash->setScaleX(static_cast<float>(m_maxEnergy) * kUnitPitch / 285.0f);
    engine::TrackEntry* entry = flash->setAnimation(0, "eb_nengliang2", false);
    // The flash is not in m_units; it removes itself when done, or goes with the row's children in
    // setMaxEnergy().
    flash->setTrackCompleteListener(entry, [flash](engine::TrackEntry*) { flash->removeFromParent(); });
    m_unitRow->addChild(flash);
}
