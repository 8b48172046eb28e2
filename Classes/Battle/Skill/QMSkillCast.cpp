/*
 * Starts a cast animation on the owner's skeleton and forwards the skeleton's events by name to a
 * plain function. The skeleton holds the listener and the class keeps no state of its own, so play
 * and stop meet only through that one listener slot.
 */
#include "Classes/Battle/Skill/QMSkillCast.h"

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "engine/skeleton/SkeletonAnimation.h"

engine::TrackEntry* QMSkillCast::play(QMBaseSkill* skill, EventHandler handler) {
    engine::SkeletonAnimation* skeleton = skill->getOwner()->getSkeleton();
    if (skeleton == nullptr) return nullptr;
    engine::TrackEntry* entry = skeleton->setAnimation(0, skill->getRow()->aniName, false);
    // The listener can outlive the skill, so it captures a handle and looks the skill up again at
    // each event.
    QMHandle<QMBaseSkill> handle(skill);
    skeleton->setEventListener([handle, handler](engine::TrackEntry*, const engine::SkeletonEvent& event) {
        if (QMBaseSkill* live = handle.get()) handler(live, event.name());
    });
    return entry;
}

void QMSkillCast::stop(QMBaseSkill* skill) {
    // Clears whichever listener is installed at that moment, so call it only while the cast's own
    // listener is still in place.
    if (engine::SkeletonAnimation* skeleton = skill->getOwner()->getSkeleton()) skeleton->setEventListener(nullptr);
}
