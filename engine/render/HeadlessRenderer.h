#pragma once
// A renderer without a GPU: it records every command of a frame in drawing
// order, with its vertices. The commands of the last finished frame stay
// readable until the next frame ends; commands drawn into a render texture
// are kept per target until the target is cleared.

#include "engine/render/Renderer.h"

#include <map>
#include <vector>

namespace engine {

class HeadlessRenderer : public Renderer {
public:
    using Renderer::pushTarget;
    using Renderer::submit;

    void beginFrame() override;
    void submit(DrawCommand command, std::span<const Vertex> vertices, std::span<const uint16_t> indices) override;
    void endFrame() override;
    void flush() override { ++flushes_; }

    void pushTarget(const RenderTarget& target) override { targets_.push_back(target.id); }
    void popTarget() override;
    int currentTarget() const override { return targets_.empty() ? 0 : targets_.back(); }
    void clearTarget(int target, const Color4F& color) override;

    // Screen commands of the last finished frame.
    const std::vector<DrawCommand>& lastFrame() const { return lists_[1 - current_].commands; }
    // Commands of the frame being drawn (screen only).
    const std::vector<DrawCommand>& currentFrame() const { return lists_[current_].commands; }
    // Everything drawn into a target since it was last cleared.
    const std::vector<DrawCommand>& targetCommands(int target) const;
    int frames() const { return frames_; }
    int flushes() const { return flushes_; }

    // The first command of the last frame for a node name, or null.
    const DrawCommand* findInLastFrame(const std::string& nodeName) const;

private:
    struct List {
        std::vector<DrawCommand> commands;
        VertexStore store;
        void clear() {
            commands.clear();
            store.clear();
        }
    };
    void record(List& list, DrawCommand&& command, std::span<const Vertex> vertices, std::span<const uint16_t> indices);

    // The frame being drawn and the last one; swapped by index so that the
    // commands' store pointers stay put.
    List lists_[2];
    int current_ = 0;
    std::map<int, List> byTarget_;
    std::vector<int> targets_;
    int frames_ = 0;
    int flushes_ = 0;
};

} // namespace engine
