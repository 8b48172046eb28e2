#pragma once
// The part of a jumping cast that must always be undone: the owner leaves its
// place (remembered), hidden once when the cast asks (the disappear counter),
// and comes back. A cast cut short calls comeBack from its onSkillEnd, so the
// owner never stays away or hidden.

#include "engine/base/Geometry.h"

class QMUnit;

class QMSkillJump {
public:
    void leave(QMUnit* owner, engine::Vec2 to, bool hide);
    // Hides the owner once (no move).
    void hide(QMUnit* owner);
    // Shows the owner again when this jump hid it.
    void reveal(QMUnit* owner);
    // reveal, then move the owner to `home`.
    void comeBack(QMUnit* owner, engine::Vec2 home);

    bool isAway() const { return away_; }
    bool isHidden() const { return hidden_; }
    // Where the owner stood when it left.
    engine::Vec2 origin() const { return origin_; }

private:
    bool away_ = false;
    bool hidden_ = false;
    engine::Vec2 origin_;
};
