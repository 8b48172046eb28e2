#pragma once
// The root of what the director shows. Its size is the design resolution and
// it ignores its anchor: its origin is the design area's bottom-left corner.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

} // namespace engine
