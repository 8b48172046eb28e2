/*
 * Wraps one skeleton in an effect node and, for the random burst, lets the animation's end mark
 * the node destroyed.
 */
#include "Classes/Battle/Effect/QMSpineEffect.h"

#include <string>

#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/base/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"

QMSpineEffect* QMSpineEffect::create(int id) {
    return engine::makeAutoreleased<QMSpineEffect>([id](QMSpineEffect* e) { return e->init(id); });
}

bool QMSpineEffect::init(int id) {
    if (!QMBaseEffect::init()) return false;
    m_skeleton = SkeletonManager::getInstance()->createAnimation(kJson, kAtlas);
    // A failed load still counts as success: the effect exists but draws nothing, and with no
    // listener it never ends by itself.
    if (m_skeleton == nullptr) return true;
    addChild(m_skeleton);
    if (id == kRandomBurstId) {
        const int n = engine::randomInt(1, 5);
        m_skeleton->setAnimation(0, "spe_1_" + std::to_string(n), false);
        // The handle gives null once the effect is gone, so a late completion does nothing.
        QMHandle<QMSpineEffect> self(this);
        m_skeleton->setCompleteListener([self](engine::TrackEntry* entry) {
            if (QMSpineEffect* effect = self.get()) effect->Destory(entry);
        });
    }
    return true;
}

void QMSpineEffect::Destory(engine::TrackEntry*) { destroy(); }
