#pragma once
// What drawable nodes hand over when they are visited, and the interface of
// the two renderers that take it: the recording one (HeadlessRenderer) that
// keeps every command for logic tests, and the OpenGL ES one (GLRenderer)
// that draws it. Both get the same typed vertex lists.
//
// A command is one node's draw: its kind, texture, program with uniform
// values, blend function and a list of vertices (world positions, texture
// coordinates, colours) with triangle indices. The renderer copies the
// vertices into its own contiguous store for the frame; the command then
// names its range there.
//
// Targets: drawing goes to the screen (target 0) unless a render texture has
// pushed itself as the target; pushes nest. Commands may come at any time
// (an effect draws into its render textures from its update), not only
// between beginFrame and endFrame.
//
// Clipping: a "clip-begin" command's vertices are the stencil shape (its
// texture's alpha below the command's threshold does not count); what is drawn
// until the matching "clip-end" shows only inside it, or only outside when the
// command is inverted. Clips nest.

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Node;

// The custom event a host raises (through the director's event dispatcher)
// after the rendering surface was lost and made again: programs and
// render-texture contents must be set up anew.
inline constexpr const char* kEventRendererRecreated = "event_renderer_recreated";

// The vertices and indices of a run of commands, in submission order.
struct VertexStore {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

struct DrawCommand {
    const Node* node = nullptr;
    std::string nodeName;
    std::string kind; // "sprite", "label", "color", "skeleton", "progress-radial", "particles", "clip-begin", ...
    std::string texture; // picture path or render-texture name; empty for untextured
    std::string text; // what a label shows; "inverted" on an inverted clip-begin
    const Program* program = nullptr; // null: the standard program
    std::map<std::string, UniformValue> uniforms;
    std::array<Vec2, 4> quad{}; // world corners: bottom-left, bottom-right, top-right, top-left
    Color3B color;
    uint8_t opacity = 255;
    int target = 0;

    // The texture the vertices sample; null draws flat colour.
    RefPtr<Texture2D> picture;
    BlendFunc blend;
    // Clip-begin only: alpha at or below this does not count as inside.
    float alphaThreshold = 1.0f;
    // Where the vertices and (command-relative) indices are, once submitted.
    const VertexStore* store = nullptr;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;

    std::span<const Vertex> vertices() const {
        return store ? std::span<const Vertex>(store->vertices).subspan(firstVertex, vertexCount)
                     : std::span<const Vertex>();
    }
    std::span<const uint16_t> indices() const {
        return store ? std::span<const uint16_t>(store->indices).subspan(firstIndex, indexCount)
                     : std::span<const uint16_t>();
    }
};

// A render texture as a drawing target: its id and size (and the texture
// that shows its pixels, for renderers that draw into one).
struct RenderTarget {
    int id = 0;
    int width = 0;
    int height = 0;
    bool depthStencil = false;
    Texture2D* texture = nullptr;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() = 0;
    // Takes a command with its vertices and indices (relative to the first
    // vertex). Indices out of range drop the command (logged).
    virtual void submit(DrawCommand command, std::span<const Vertex> vertices, std::span<const uint16_t> indices) = 0;
    // A command whose vertices are its quad, in its colour and opacity,
    // showing the whole texture; a command without geometry (clip-end) stays
    // without vertices.
    void submit(DrawCommand command);
    virtual void endFrame() = 0;
    // Finishes what is queued (render-texture passes flush between steps).
    virtual void flush() {}

    virtual void pushTarget(const RenderTarget& target) = 0;
    void pushTarget(int target) { pushTarget(RenderTarget{.id = target}); }
    virtual void popTarget() = 0;
    virtual int currentTarget() const = 0;
    // Clears a render target to a colour (what was drawn into it is gone).
    virtual void clearTarget(int target, const Color4F& color) = 0;
    // The pixels of a target (0: the screen) as RGBA rows from the top; false
    // when this renderer keeps no pixels.
    virtual bool readPixels(int target, Image& out) {
        (void)target;
        (void)out;
        return false;
    }
    // True when drawing makes pixels, so nodes should prepare what only
    // pixels need (glyph pages, decoded pictures).
    virtual bool drawsPixels() const { return false; }
};

} // namespace engine
