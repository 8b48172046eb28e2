/*
 * Plays keyed property tracks on a node tree. The play and goto calls set the range and the
 * playhead, counted in frames, and show that frame at once; step() then moves the playhead, fires
 * the events it passed, writes the tracks and runs the end callbacks. Track values are computed
 * from the absolute frame, so errors do not build up from step to step. Callbacks may start or
 * stop playback, so the order of state changes around them matters.
 */
#include "engine/layout/ActionTimeline.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Tolerance in frames. Summing dt * 60 leaves rounding errors, and a playhead at 11.9999999 must
// count as having reached frame 12.
constexpr double kEpsilon = 1e-6;
constexpr float kPi = 3.14159265358979323846f;

// Maps progress from 0 to 1 onto an eased fraction; an unknown name is linear. backOut goes past 1
// on its way: t = 0.5 gives about 1.088, so callers must accept values beyond the two keys.
float ease(const std::string& tween, float t) {
    if (tween == "sineIn") return 1.0f - std::cos(t * kPi / 2);
    if (tween == "sineOut") return std::sin(t * kPi / 2);
    if (tween == "sineInOut") return -0.5f * (std::cos(kPi * t) - 1.0f);
    if (tween == "quadIn") return t * t;
    if (tween == "quadOut") return -t * (t - 2.0f);
    if (tween == "backOut") {
        const float o = 1.70158f;
        const float u = t - 1.0f;
        return u * u * ((o + 1.0f) * u + o) + 1.0f;
    }
    return t;
}

// A plain number answers for any index, so a scale of 2 applies to both axes. A vector that is too
// short, or a value of another type, gives the fallback.
float component(const Value& v, size_t i, float fallback) {
    if (v.getType() == Value::Type::Vector) {
        const ValueVector& items = v.asValueVector();
        return i < items.size() ? items[i].asFloat() : fallback;
    }
    return v.isNumber() ? v.asFloat() : fallback;
}

float mix(float a, float b, float f) { return a + (b - a) * f; }

} // namespace

ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineSpec> spec) {
    if (!spec) return nullptr;
    auto* t = new ActionTimeline(std::move(spec));
    t->autorelease();
    return t;
}

// The copy shares the spec but starts with its own playhead at 0 and without the callbacks.
ActionTimeline* ActionTimeline::clone() const { return create(spec_); }

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Cached nodes belong to the previous target's tree.
    nodes_.clear();
    // play() may come before the action has a target, when apply() does nothing, so its frame is
    // shown now. An idle timeline at frame 0 leaves the node as it is.
    if (playing_ || frame_ != 0.0) apply(frame_);
}

Node* ActionTimeline::trackNode(const std::string& name) {
    if (!target_) return nullptr;
    if (name.empty() || name == target_->getName()) return target_;
    auto it = nodes_.find(name);
    if (it != nodes_.end()) return it->second.get();
    Node* found = target_->findDescendantByName(name);
    // Only hits are cached; a name not found is searched for again next time, so a node added
    // later is picked up.
    if (found) nodes_[name] = found;
    return found;
}

const NamedAnimation* ActionTimeline::findAnimation(const std::string& name) const {
    for (const NamedAnimation& a : spec_->animations) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

float ActionTimeline::getAnimationDuration(const std::string& name) const {
    const NamedAnimation* a = findAnimation(name);
    return a ? static_cast<float>(a->end - a->start) / kFramesPerSecond : 0.0f;
}

int ActionTimeline::getCurrentFrame() const { return static_cast<int>(std::floor(frame_ + kEpsilon)); }

void ActionTimeline::setAnimationEndCallFunc(const std::string& animation, std::function<void()> callback) {
    endCallbacks_[animation] = std::move(callback);
}

void ActionTimeline::play(const std::string& animation, bool loop) {
    const NamedAnimation* a = findAnimation(animation);
    // Set even for a missing animation, because reachEnd() looks up the end callback by this name.
    playingName_ = animation;
    if (!a) {
        logError("timeline: no animation \"%s\"; it ends at once", animation.c_str());
        playing_ = false;
        // The end waits for the next step, so the callback does not run inside play() and may
        // still be set after it.
        missingEnd_ = true;
        return;
    }
    missingEnd_ = false;
    start_ = a->start;
    end_ = a->end;
    loop_ = loop;
    frame_ = start_;
    playing_ = true;
    fresh_ = true;
    apply(frame_);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    // Without this, the end callback of the animation played before would run for this range.
    playingName_.clear();
    missingEnd_ = false;
    start_ = startFrame;
    // An end before the start becomes a range of one frame: 30 to 10 plays as 30 to 30.
    end_ = std::max(startFrame, endFrame);
    loop_ = loop;
    frame_ = start_;
    playing_ = true;
    fresh_ = true;
    apply(frame_);
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    missingEnd_ = false;
    playing_ = false;
    frame_ = frame;
    apply(frame_);
}

void ActionTimeline::step(float dt) {
    if (missingEnd_) {
        missingEnd_ = false;
        reachEnd();
        return;
    }
    if (!playing_) return;
    RefPtr<ActionTimeline> keep(this); // callbacks may stop this action
    const double from = frame_;
    // dt is in seconds, the playhead in frames: 0.1 s moves it by 6.
    const double to = frame_ + static_cast<double>(dt) * kFramesPerSecond;
    const bool first = fresh_;
    fresh_ = false;
    if (to + kEpsilon < end_) {
        fireEvents(from, to, first);
        frame_ = to;
        apply(frame_);
        return;
    }
    fireEvents(from, end_, first);
    // The end pose is in place before the end callbacks run, so they see the final properties.
    apply(end_);
    if (!loop_) {
        frame_ = end_;
        // Cleared before the callbacks, so that a play() made inside one stays in force.
        playing_ = false;
        reachEnd();
        return;
    }
    const double length = end_ - start_;
    const double over = std::max(0.0, to - end_);
    // Time past the end carries into the next loop: for the range 0 to 60, a step from 58 to 64
    // continues at 4. An empty range stays at its start, as fmod by zero gives NaN.
    frame_ = length > 0 ? start_ + std::fmod(over, length) : start_;
    reachEnd();
    if (!playing_ || !loop_) return; // a callback played something else
    // The start frame is included, so an event keyed on it fires again after the wrap.
    fireEvents(start_, frame_, true);
    apply(frame_);
}

// Both callbacks are copied before either runs, so one may clear or replace itself, or the other,
// without destroying a function that is still executing.
void ActionTimeline::reachEnd() {
    std::function<void()> named;
    auto it = endCallbacks_.find(playingName_);
    if (it != endCallbacks_.end()) named = it->second;
    std::function<void()> last = lastFrameCallback_;
    if (named) named();
    if (last) last();
}

void ActionTimeline::fireEvents(double from, double to, bool includeFrom) {
    if (!eventCallback_) return;
    for (const FrameEventSpec& e : spec_->events) {
        const double f = e.frame;
        // The span excludes `from` and includes `to`, so adjoining steps do not fire an event
        // twice: 10 to 12 fires 11 and 12, then 12 to 14 fires 13 and 14. includeFrom adds the
        // first frame of a range.
        const bool due = (f > from + kEpsilon || (includeFrom && f >= from - kEpsilon)) && f <= to + kEpsilon;
        if (!due) continue;
        FrameEvent ev{e.name, e.frame, e.node.empty() ? target_ : trackNode(e.node)};
        std::function<void(const FrameEvent&)> cb = eventCallback_;
        cb(ev);
    }
}

void ActionTimeline::apply(double frame) {
    if (!target_) return;
    for (const PropertyTrack& track : spec_->tracks) {
        if (track.frames.empty()) continue;
        Node* node = trackNode(track.node);
        if (!node) continue;
        // The key at or before the frame, and the fraction towards the next one.
        size_t k = 0;
        while (k + 1 < track.frames.size() && track.frames[k + 1].frame <= frame + kEpsilon) ++k;
        const KeyFrame& a = track.frames[k];
        // There is no next key to blend with on or before the current key's frame, or past the
        // last key; the current key's value is then held.
        const KeyFrame* b = k + 1 < track.frames.size() && frame > a.frame ? &track.frames[k + 1] : nullptr;
        float f = 0.0f;
        // Two keys on one frame would divide by zero below. A "step" key holds its value until the
        // next key.
        if (b && a.tween != "step" && b->frame > a.frame) {
            // The easing comes from the key being left. Between keys at 0 and 30, frame 15 gives
            // progress 0.5.
            f = ease(a.tween, static_cast<float>((frame - a.frame) / (b->frame - a.frame)));
        }
        const Value& va = a.value;
        const Value& vb = b ? b->value : a.value;
        const std::string& p = track.property;
        if (p == "position") {
            node->setPosition(Vec2(mix(component(va, 0, 0), component(vb, 0, 0), f),
                                   mix(component(va, 1, 0), component(vb, 1, 0), f)));
        } else if (p == "positionX") {
            node->setPositionX(mix(va.asFloat(), vb.asFloat(), f));
        } else if (p == "positionY") {
            node->setPositionY(mix(va.asFloat(), vb.asFloat(), f));
        } else if (p == "scale") {
            node->setScaleX(mix(component(va, 0, 1), component(vb, 0, 1), f));
            // A missing y scale follows x, so a vector holding only 2 scales both axes by 2.
            node->setScaleY(mix(component(va, 1, component(va, 0, 1)), component(vb, 1, component(vb, 0, 1)), f));
        } else if (p == "scaleX") {
            node->setScaleX(mix(va.asFloat(), vb.asFloat(), f));
        } else if (p == "scaleY") {
            node->setScaleY(mix(va.asFloat(), vb.asFloat(), f));
        } else if (p == "rotation") {
            node->setRotation(mix(va.asFloat(), vb.asFloat(), f));
        } else if (p == "opacity") {
            // Clamped because easing can overshoot: backOut from 0 to 255 reaches about 277
            // halfway, which would wrap in a byte.
            node->setOpacity(
                static_cast<uint8_t>(std::clamp(std::lround(mix(va.asFloat(), vb.asFloat(), f)), 0L, 255L)));
        } else if (p == "color") {
            auto ch = [&](size_t i) {
                return static_cast<uint8_t>(
                    std::clamp(std::lround(mix(component(va, i, 255), component(vb, i, 255), f)), 0L, 255L));
            };
            node->setColor(Color3B(ch(0), ch(1), ch(2)));
        } else if (p == "visible") {
            // Not blended; it switches when the playhead reaches a key.
            node->setVisible(va.asBool());
        } else if (p == "frame") {
            // Ignored on nodes that are not sprites.
            if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setSpriteFrame(va.asString());
        }
    }
}

} // namespace engine
