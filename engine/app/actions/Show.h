#pragma once
// Makes the node visible at once.

#include "engine/app/actions/VisibilityInstant.h"

namespace engine {

class Show : public VisibilityInstant {
public:
    static Show* create();
    Show() : VisibilityInstant(true) {}
    bool init() { return true; }

    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

} // namespace engine
