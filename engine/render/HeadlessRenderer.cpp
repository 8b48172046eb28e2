#include "engine/render/HeadlessRenderer.h"

#include "engine/base/Log.h"

namespace engine {

void HeadlessRenderer::beginFrame() { current_.clear(); }

void HeadlessRenderer::submit(DrawCommand command) {
    command.target = currentTarget();
    if (command.target == 0) {
        current_.push_back(std::move(command));
    } else {
        byTarget_[command.target].push_back(std::move(command));
    }
}

void HeadlessRenderer::endFrame() {
    last_.swap(current_);
    current_.clear();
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

const std::vector<DrawCommand>& HeadlessRenderer::targetCommands(int target) const {
    static const std::vector<DrawCommand> none;
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? none : it->second;
}

const DrawCommand* HeadlessRenderer::findInLastFrame(const std::string& nodeName) const {
    for (const DrawCommand& c : last_) {
        if (c.nodeName == nodeName) return &c;
    }
    return nullptr;
}

} // namespace engine
