/*
 * Turns a node's current state and one local rectangle into a draw command with its corners
 * already transformed, which callers then extend with their own texture or blend.
 */
#include "engine/scene/NodeDrawing.h"

#include "engine/scene/Node.h"

namespace engine {

DrawCommand makeDrawCommand(const Node& node, const char* kind, const AffineTransform& transform, const Rect& local) {
    DrawCommand cmd;
    cmd.node = &node;
    cmd.nodeName = node.getName();
    cmd.kind = kind;
    if (ProgramState* state = node.getProgramState()) {
        cmd.program = state->getProgram();
        cmd.uniforms = state->getUniformValues();
    }
    const float x0 = local.origin.x, y0 = local.origin.y;
    const float x1 = x0 + local.size.width, y1 = y0 + local.size.height;
    // Corners run from the origin along x, then up and back, so edges stay neighbours even under
    // rotation.
    cmd.quad = {transform.apply(Vec2(x0, y0)), transform.apply(Vec2(x1, y0)), transform.apply(Vec2(x1, y1)),
                transform.apply(Vec2(x0, y1))};
    cmd.color = node.getDisplayedColor();
    cmd.opacity = node.getDisplayedOpacity();
    return cmd;
}

} // namespace engine
