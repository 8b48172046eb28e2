#pragma once
// PvP auto battle: once a second fires one opponent hero's main skill, and one of the
// player's while the player's arena auto battle is on. One turn per hero per cycle, per
// side. The player's hero whose main skill is 90016 spends its turn without firing.

#include <set>

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Unit/UnitCamp.h"
#include "engine/scene/Node.h"

class QMBaseHero;

class QMPvpAutoAI : public engine::Node, public QMHandleTarget {
public:
    static constexpr int kSkippedPlayerSkill = 90016;

    static QMPvpAutoAI* create() { return engine::makeAutoreleased<QMPvpAutoAI>(); }
    void start();
    void stop();
    void startPlayerAuto() { m_playerAuto = true; }
    void stopPlayerAuto() { m_playerAuto = false; }
    bool isPlayerAuto() const { return m_playerAuto; }
    void checkSkill(float dt);
    void checkPlayerSkill();
    void checkOpponentSkill();

private:
    bool m_playerAuto = false;
    std::set<QMHandle<QMBaseHero>> m_usedPlayer;
    std::set<QMHandle<QMBaseHero>> m_usedOpponent;
};
