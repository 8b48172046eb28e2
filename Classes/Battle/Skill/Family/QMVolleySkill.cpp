/*
 * Runs a timed series: Fire schedules tick, tick calls the subclass's fireVolley, and stop
 * unschedules it and resets the counter.
 */
#include "Classes/Battle/Skill/Family/QMVolleySkill.h"

#include "Classes/Foundation/Tools/VornTools.h"

bool QMVolleySkill::initVolley(int id, QMUnit* owner, const Descriptor& descriptor) {
    if (!QMLuaMainSkill::init(id, owner)) return false;
    volley_ = &descriptor;
    descriptor.selection.applyTo(*this);
    counter_ = 0;
    return true;
}

void QMVolleySkill::Fire() {
    stop();
    count_ = VornTools::truncateToInt(volley_->count.of(*this));
    if (count_ < 1) return;
    // With a span of 0.8 and a count of 4, perCount gives 0.2 s; the check above rules out
    // dividing by zero.
    const double interval = volley_->perCount ? volley_->span / count_ : volley_->span;
    running_ = true;
    schedule([this](float) { tick(); }, static_cast<float>(interval), volley_->key);
}

void QMVolleySkill::tick() {
    if (!fireVolley(counter_)) {
        stop();
        return;
    }
    ++counter_;
    if (counter_ >= count_) stop();
}

void QMVolleySkill::stop() {
    unschedule(volley_->key);
    counter_ = 0;
    running_ = false;
}
