#pragma once
// One finger on the screen, from its touch-began to its end or cancel.
//
// Locations are design points (origin at the design area's bottom-left, y up),
// already converted from the screen through the view's show-all policy; the
// screen point the host reported is kept beside them.

#include "engine/base/Vec2.h"

namespace engine {

class Touch {
public:
    Touch(int id, const Vec2& location, const Vec2& screenLocation)
        : id_(id), start_(location), previous_(location), location_(location), screen_(screenLocation) {}

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Frame pixels from the top-left corner, y down, as the host reported it.
    const Vec2& getLocationInScreen() const { return screen_; }

    void moveTo(const Vec2& location, const Vec2& screenLocation) {
        previous_ = location_;
        location_ = location;
        screen_ = screenLocation;
    }

private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
    Vec2 screen_;
};

} // namespace engine
