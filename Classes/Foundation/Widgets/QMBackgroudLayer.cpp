/*
 * Assembles the menu backdrop once, in init, from a looping skeleton and a particle system. The
 * two are independent, so either can be absent without stopping the other.
 */
#include "Classes/Foundation/Widgets/QMBackgroudLayer.h"

#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
const engine::Vec2 kWindowCentre(640, 360);
}

QMBackgroudLayer* QMBackgroudLayer::create() { return engine::makeAutoreleased<QMBackgroudLayer>(); }

bool QMBackgroudLayer::init() {
    if (!engine::Layer::init()) return false;
    m_skeleton = SkeletonManager::getInstance()->createAnimation(kSkeletonJson, kSkeletonAtlas);
    // A null result leaves the member null and init still succeeds, so users of getSkeleton must
    // check it.
    if (m_skeleton) {
        m_skeleton->setAnimation(0, "main", true);
        m_skeleton->setPosition(kWindowCentre);
        addChild(m_skeleton, 0);
    }
    m_particles = engine::ParticleSystem::create(kParticles);
    if (m_particles) {
        m_particles->setPosition(kWindowCentre);
        addChild(m_particles, 1);
    }
    return true;
}
