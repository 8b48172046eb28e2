/*
 * Keeps draw commands in lists without drawing them. submit checks the indices, then record files
 * the command with its vertices under the current frame or, when the current target is not 0,
 * under that target. endFrame swaps the two frame lists, while a target's list keeps growing
 * across frames until clearTarget.
 */
#include "engine/render/HeadlessRenderer.h"

#include "engine/base/Log.h"

namespace engine {

void HeadlessRenderer::beginFrame() { lists_[current_].clear(); }

void HeadlessRenderer::submit(DrawCommand command, std::span<const Vertex> vertices,
                              std::span<const uint16_t> indices) {
    for (uint16_t i : indices) {
        if (i >= vertices.size()) {
            logError("renderer: %s \"%s\" has an index past its %zu vertices; it is dropped", command.kind.c_str(),
                     command.nodeName.c_str(), vertices.size());
            return;
        }
    }
    command.target = currentTarget();
    record(command.target == 0 ? lists_[current_] : byTarget_[command.target], std::move(command), vertices, indices);
}

void HeadlessRenderer::record(List& list, DrawCommand&& command, std::span<const Vertex> vertices,
                              std::span<const uint16_t> indices) {
    command.store = &list.store;
    // Offsets are taken before the data is appended, and indices are stored unshifted, relative to
    // firstVertex: after a first command with 4 vertices and 6 indices, the next gets firstVertex
    // 4 and firstIndex 6.
    command.firstVertex = static_cast<uint32_t>(list.store.vertices.size());
    command.vertexCount = static_cast<uint32_t>(vertices.size());
    command.firstIndex = static_cast<uint32_t>(list.store.indices.size());
    command.indexCount = static_cast<uint32_t>(indices.size());
    list.store.vertices.insert(list.store.vertices.end(), vertices.begin(), vertices.end());
    list.store.indices.insert(list.store.indices.end(), indices.begin(), indices.end());
    list.commands.push_back(std::move(command));
}

void HeadlessRenderer::endFrame() {
    // The finished frame is now at 1 - current_ and survives until the next endFrame clears it.
    current_ = 1 - current_;
    lists_[current_].clear();
    ++frames_;
    if (!targets_.empty()) {
        logError("renderer: %zu render targets still pushed at the end of a frame", targets_.size());
        targets_.clear();
    }
}

void HeadlessRenderer::popTarget() {
    if (targets_.empty()) {
        logError("renderer: popTarget without a pushed target");
        return;
    }
    targets_.pop_back();
}

// Destroys the store that the target's commands point to, so drop references from targetCommands
// first.
void HeadlessRenderer::clearTarget(int target, const Color4F&) { byTarget_.erase(target); }

const std::vector<DrawCommand>& HeadlessRenderer::targetCommands(int target) const {
    static const std::vector<DrawCommand> none;
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? none : it->second.commands;
}

const DrawCommand* HeadlessRenderer::findInLastFrame(const std::string& nodeName) const {
    for (const DrawCommand& c : lastFrame()) {
        if (c.nodeName == nodeName) return &c;
    }
    return nullptr;
}

} // namespace engine
