#pragma once
// A full-window container: the design resolution's size, anchor ignored.

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

} // namespace engine
