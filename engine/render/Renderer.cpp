/*
 * Turns a command's quad into four coloured vertices for the full submit, while clip-end goes
 * through with none.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::submit(DrawCommand command) {
    if (command.kind == "clip-end") {
        submit(std::move(command), {}, {});
        return;
    }
    const bool premultiplied = command.picture ? command.picture->hasPremultipliedAlpha() : false;
    if (!command.picture) command.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    const Color4B c = vertexColor(command.color, command.opacity, premultiplied);
    // Texture v runs from the top, so the bottom-left corner gets (0, 1) and the top-right (1, 0).
    const std::array<Vertex, 4> v = {Vertex{command.quad[0], 0, 1, c}, Vertex{command.quad[1], 1, 1, c},
                                     Vertex{command.quad[2], 1, 0, c}, Vertex{command.quad[3], 0, 0, c}};
    submit(std::move(command), v, kQuadIndices);
}

} // namespace engine
