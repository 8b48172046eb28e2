#pragma once
// Hides the node at once.

#include "engine/app/actions/VisibilityInstant.h"

namespace engine {

class Hide : public VisibilityInstant {
public:
    static Hide* create();
    Hide() : VisibilityInstant(false) {}
    bool init() { return true; }

    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

} // namespace engine
