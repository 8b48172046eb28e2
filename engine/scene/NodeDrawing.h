#pragma once
// The draw command every drawable node starts from: the node, its name, its
// program state, a rectangle of its own space turned into a world quad, and
// its displayed colour and opacity.

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"
#include "engine/render/Renderer.h"

namespace engine {

class Node;

DrawCommand makeDrawCommand(const Node& node, const char* kind, const AffineTransform& transform, const Rect& local);

} // namespace engine
