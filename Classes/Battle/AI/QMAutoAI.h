#pragma once
// PvE auto battle: once a second fires one player hero's main skill, at its AI's main-skill
// point, while an enemy is on the visible field. Each hero gets one turn per cycle: a hero
// that has fired is not chosen again until every living hero has had its turn.

#include <set>

#include "Classes/Battle/Handle/QMHandle.h"
#include "engine/scene/Node.h"

class QMBaseHero;

class QMAutoAI : public engine::Node, public QMHandleTarget {
public:
    static constexpr float kCheckInterval = 1.0f;
    static constexpr const char* kCheckKey = "check";

    static QMAutoAI* create() { return engine::makeAutoreleased<QMAutoAI>(); }
    void start();
    void stop();
    // An attackable enemy whose body has entered the field (left edge before x = 1280).
    bool getHasEnemy() const;
    void checkSkill(float dt);

    const std::set<QMHandle<QMBaseHero>>& getUsed() const { return m_used; }

private:
    std::set<QMHandle<QMBaseHero>> m_used;
};
