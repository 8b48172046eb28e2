#pragma once
// The timeline of a layout file, run as an action on the file's root node:
// property tracks keyed at 60 frames a second, named animations (a start and
// an end frame), and frame events.
//
//   auto* root = LayoutReader::createNode("ui/CommonDialog.csb");
//   auto* timeline = LayoutReader::createTimeline("ui/CommonDialog.csb");
//   root->runAction(timeline);
//   timeline->play("open", false);
//
// play(name, loop) starts at the animation's start frame; the end callbacks
// run when its end frame is reached (every loop when looping). A name the file
// does not have is logged and counts as an animation that ends at once, so
// code waiting for its end goes on. A timeline is never done: it lives as long
// as its node runs actions. Frame events fire once each time the playhead
// passes their frame, in frame order.

#include "engine/app/Action.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutDocument.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct FrameEvent {
    std::string name;
    int frame = 0;
    Node* node = nullptr; // the event's node, or the root
};

class ActionTimeline : public Action {
public:
    static constexpr float kFramesPerSecond = 60.0f;

    static ActionTimeline* create(std::shared_ptr<const TimelineSpec> spec);

    ActionTimeline* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    void play(const std::string& animation, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume() { playing_ = true; }
    bool isPlaying() const { return playing_; }
    int getCurrentFrame() const;
    int getDuration() const { return spec_->duration; }
    bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }
    // (end - start) / 60 seconds; 0 for a name the file does not have.
    float getAnimationDuration(const std::string& name) const;
    const NamedAnimation* findAnimation(const std::string& name) const;

    void setAnimationEndCallFunc(const std::string& animation, std::function<void()> callback);
    void clearAnimationEndCallFunc(const std::string& animation) { endCallbacks_.erase(animation); }
    // Runs whenever the playing range reaches its end, after the named callback.
    void setLastFrameCallFunc(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
    void setFrameEventCallFunc(std::function<void(const FrameEvent&)> callback) {
        eventCallback_ = std::move(callback);
    }

private:
    explicit ActionTimeline(std::shared_ptr<const TimelineSpec> spec) : spec_(std::move(spec)) {}
    void apply(double frame);
    void fireEvents(double from, double to, bool includeFrom);
    void reachEnd();
    Node* trackNode(const std::string& name);

    std::shared_ptr<const TimelineSpec> spec_;
    std::map<std::string, RefPtr<Node>> nodes_;
    std::map<std::string, std::function<void()>> endCallbacks_;
    std::function<void()> lastFrameCallback_;
    std::function<void(const FrameEvent&)> eventCallback_;

    std::string playingName_;
    int start_ = 0;
    int end_ = 0;
    double frame_ = 0.0;
    bool loop_ = false;
    bool playing_ = false;
    bool fresh_ = false; // the first step after a play fires events at the start frame
    bool missingEnd_ = false; // a missing animation ends on the next step
};

} // namespace engine
