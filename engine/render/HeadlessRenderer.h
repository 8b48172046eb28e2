#pragma once
// A renderer without a GPU: it records every command of a frame in drawing
// order. The commands of the last finished frame stay readable until the next
// frame ends; commands drawn into a render texture are kept per target.

#include "engine/render/Renderer.h"

#include <map>
#include <vector>

namespace engine {

class HeadlessRenderer : public Renderer {
public:
    void beginFrame() override;
    void submit(DrawCommand command) override;
    void endFrame() override;
    void flush() override { ++flushes_; }

    void pushTarget(int target) override { targets_.push_back(target); }
    void popTarget() override;
    int currentTarget() const override { return targets_.empty() ? 0 : targets_.back(); }

    // Screen commands of the last finished frame.
    const std::vector<DrawCommand>& lastFrame() const { return last_; }
    // Commands of the frame being drawn (screen only).
    const std::vector<DrawCommand>& currentFrame() const { return current_; }
    // Everything drawn into a target since it was last cleared.
    const std::vector<DrawCommand>& targetCommands(int target) const;
    void clearTarget(int target) { byTarget_.erase(target); }
    int frames() const { return frames_; }
    int flushes() const { return flushes_; }

    // The first command of the last frame for a node name, or null.
    const DrawCommand* findInLastFrame(const std::string& nodeName) const;

private:
    std::vector<DrawCommand> current_;
    std::vector<DrawCommand> last_;
    std::map<int, std::vector<DrawCommand>> byTarget_;
    std::vector<int> targets_;
    int frames_ = 0;
    int flushes_ = 0;
};

} // namespace engine
