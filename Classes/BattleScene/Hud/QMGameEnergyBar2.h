#pragma once
// The shared energy pool of the PvE and PvP battle menus
// ("ui/GameEnergyBarNode2.csb"): a row of energy units, 25 points apart, that
// fill with the battle state's energy. States: Follow (units follow the
// energy; a unit that fills flashes), Drain (after a main skill fired, the
// shown value sinks 0.2 per frame until it meets the energy again) and Full
// (the whole row flashes once and waits for a skill).
//
//   auto* bar = QMGameEnergyBar2::create();
//   panel->addChild(bar);
//   bar->setMaxEnergy(10);

#include "Classes/Battle/Fsm/SimpleFsm.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
namespace ui {
class TextBase;
}
} // namespace engine

enum EnergyBarState : int {
    ENERGY_FOLLOW = 0,
    ENERGY_DRAIN = 1,
    ENERGY_FULL = 2,
};

class QMGameEnergyBar2 : public engine::Node, public fsm::SimpleFsm {
public:
    static constexpr const char* kLayoutFile = "ui/GameEnergyBarNode2.csb";
    static constexpr float kUnitPitch = 25.0f;
    static constexpr double kDrainPerFrame = 0.2;

    // One unit of the row: an empty frame, a fill growing from the bottom, a
    // glow and the flash played when it fills.
    class EnergyUnit : public engine::Node {
    public:
        static EnergyUnit* create();
        bool init() override;
        void setPercent(float percent);
        float getPercent() const;
        void playMaxAni();
        void stopMaxAni();
        engine::SkeletonAnimation* getMaxAni() const { return m_maxAni; }

    private:
        engine::Sprite* m_empty = nullptr;
        engine::ProgressTimer* m_fill = nullptr;
        engine::Sprite* m_glow = nullptr;
        engine::SkeletonAnimation* m_maxAni = nullptr; // may be null
    };

    static QMGameEnergyBar2* create();
    bool init() override;

    void setMaxEnergy(int max);
    int getMaxEnergy() const { return m_maxEnergy; }
    double getShownEnergy() const { return m_shown; }
    const std::vector<EnergyUnit*>& getUnits() const { return m_units; }
    engine::ui::TextBase* getEnergyLabel() const { return m_energyLabel; }
    engine::ui::TextBase* getMaxLabel() const { return m_maxLabel; }
    engine::Node* getUnitRow() const { return m_unitRow; }

    void onActiveMainSkill(int eventId, void* data);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    void updateState(float dt) override;
    void leaveState(int id) override;
    void enterState(int id) override;

private:
    void follow();
    void drain();

    engine::ui::TextBase* m_energyLabel = nullptr;
    engine::ui::TextBase* m_maxLabel = nullptr;
    engine::Node* m_unitRow = nullptr;
    std::vector<EnergyUnit*> m_units; // children of m_unitRow
    // Double, as the drain is computed: 0.2 a frame must land on the energy exactly.
    double m_shown = 0.0;
    int m_maxEnergy = 10;
};
