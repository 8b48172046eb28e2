#pragma once
// A layout file as read, before any node is built: the node tree and the
// timeline. Parsed once per file and kept by the reader's cache.

#include "engine/base/Value.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct NodeSpec {
    std::string type;
    ValueMap common; // name, tag, position, anchor, size, scale, rotation, visible, color, opacity, z, ...
    ValueMap props; // what the node type reads
    std::vector<NodeSpec> children;
};

// One key of a property track. `tween` is "linear" (default), "step" or an
// ease name ("sineIn", "sineOut", "sineInOut", "quadIn", "quadOut", "backOut").
struct KeyFrame {
    int frame = 0;
    Value value;
    std::string tween = "linear";
};

struct PropertyTrack {
    std::string node; // name of the node, searched under the root (the root itself when empty)
    std::string
        property; // position, positionX, positionY, scale, scaleX, scaleY, rotation, opacity, color, visible, frame
    std::vector<KeyFrame> frames; // sorted by frame
};

struct NamedAnimation {
    std::string name;
    int start = 0;
    int end = 0;
};

struct FrameEventSpec {
    int frame = 0;
    std::string name;
    std::string node; // optional
};

struct TimelineSpec {
    int duration = 0; // in frames, at least the last key's frame
    std::vector<PropertyTrack> tracks;
    std::vector<NamedAnimation> animations;
    std::vector<FrameEventSpec> events; // sorted by frame
};

struct LayoutDocument {
    std::string path;
    NodeSpec root;
    TimelineSpec timeline;
};

} // namespace engine
