#pragma once
// Plays a skill's cast animation (the row's aniName, track 0, once) on its
// owner's skeleton and routes the skeleton's events to the skill. The listener
// holds the skill by handle, so an event that arrives after the skill is gone
// reaches nothing. An owner without a skeleton gets no events.

#include <string>

class QMBaseSkill;
namespace engine {
class TrackEntry;
}

class QMSkillCast {
public:
    using EventHandler = void (*)(QMBaseSkill* skill, const std::string& eventName);

    // The entry playing the cast, or null without a skeleton. The event
    // listener is the skeleton's (it replaces the normal attack's for the
    // cast), so a later animation's listener replaces it in turn.
    static engine::TrackEntry* play(QMBaseSkill* skill, EventHandler handler);
    // Removes the event listener from the owner's skeleton (a cast cut short).
    static void stop(QMBaseSkill* skill);
};
