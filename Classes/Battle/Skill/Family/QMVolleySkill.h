#pragma once
// The volley family: a main skill whose Fire starts a timed series on the skill
// node under the class's key; each run fires one volley (fireVolley) and counts
// it; the series ends when the count is reached or a volley finds nothing.
//
// The count is a whole number (the value truncated; below 1 fires nothing) and
// the counter is compared with >=, so a series always ends; the interval is
// taken from the current level's values when the series starts (a span split
// over the count, or a fixed interval). A second Fire while a series runs
// starts it again from 0.

#include "Classes/Battle/Skill/Family/QMSkillNumber.h"
#include "Classes/Battle/Skill/Family/QMSkillSelection.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"

class QMVolleySkill : public QMLuaMainSkill {
public:
    struct Descriptor {
        const char* key = "";
        QMSkillNumber count;
        // Seconds between volleys: span / count when `perCount`, else span.
        double span = 0.0;
        bool perCount = false;
        QMSkillSelection selection = {};
    };

    void Fire() override;
    int getCounter() const { return counter_; }
    bool isRunning() const { return running_; }

protected:
    bool initVolley(int id, QMUnit* owner, const Descriptor& descriptor);
    // One volley; `index` counts from 0. False ends the series at once.
    virtual bool fireVolley(int index) = 0;

    const Descriptor* volley_ = nullptr;
    int counter_ = 0;
    int count_ = 0;
    bool running_ = false;

private:
    void tick();
    void stop();
};
