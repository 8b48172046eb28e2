#pragma once
// What drawable nodes hand over when they are visited: one command per quad,
// glyph run or skeleton. A window renderer would turn commands into GPU draws;
// the HeadlessRenderer keeps them so tests can read what would be on screen.
//
// Targets: drawing goes to the screen (target 0) unless a render texture has
// pushed itself as the target; pushes nest.

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/ProgramState.h"

#include <array>
#include <map>
#include <string>

namespace engine {

class Node;

// The custom event a host raises (through the director's event dispatcher)
// after the rendering surface was lost and made again: programs and
// render-texture contents must be set up anew.
inline constexpr const char* kEventRendererRecreated = "event_renderer_recreated";

struct DrawCommand {
    const Node* node = nullptr;
    std::string nodeName;
    std::string kind; // "sprite", "label", "color", "skeleton", "progress", "particles", ...
    std::string texture; // picture path or render-texture name; empty for untextured
    std::string text; // what a label shows
    const Program* program = nullptr;
    std::map<std::string, UniformValue> uniforms;
    std::array<Vec2, 4> quad{}; // world corners: bottom-left, bottom-right, top-right, top-left
    Color3B color;
    uint8_t opacity = 255;
    int target = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() = 0;
    virtual void submit(DrawCommand command) = 0;
    virtual void endFrame() = 0;
    // Finishes what is queued (render-texture passes flush between steps).
    virtual void flush() {}

    virtual void pushTarget(int target) = 0;
    virtual void popTarget() = 0;
    virtual int currentTarget() const = 0;
};

} // namespace engine
