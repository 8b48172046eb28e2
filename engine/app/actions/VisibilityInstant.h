#pragma once
// The shared body of Show and Hide: set the node's visibility at once.

#include "engine/app/Action.h"

namespace engine {

class VisibilityInstant : public ActionInstant {
public:
    void update(float t) override;

protected:
    explicit VisibilityInstant(bool visible) : visible_(visible) {}

private:
    bool visible_;
};

} // namespace engine
