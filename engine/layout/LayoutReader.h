#pragma once
// Builds node trees and timelines from layout files ("ui/CommonDialog.csb").
// The files are our own JSON format, described in README.md beside this file.
// Parsed files are cached by path; every createNode builds a fresh tree.
//
// Node types are looked up by name in a registry. The scene types (Node,
// Layer, LayerColor, Sprite, Scale9Sprite, Label, ParticleSystem, Skeleton,
// ProjectNode) are there from the start; other modules add theirs with
// registerType (the widgets do). A file that is not in the format, or that
// names a type nobody registered, is a logged error and null.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutDocument.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Node;

class LayoutReader {
public:
    // Makes an autoreleased node of the type from its "props"; null on failure.
    // The reader then applies the common fields and builds the children.
    using Creator = std::function<Node*(const ValueMap& props, const std::string& file)>;

    static Node* createNode(const std::string& path);
    // Null when the file cannot be read; a file without a timeline gives an
    // empty one.
    static ActionTimeline* createTimeline(const std::string& path);

    static void registerType(const std::string& type, Creator creator);
    static bool isTypeRegistered(const std::string& type);
    static void purgeCache();

    // Parses a document from text (tests and tools); null (logged) when malformed.
    static std::shared_ptr<const LayoutDocument> parse(const std::string& json, const std::string& where);
    static std::shared_ptr<const LayoutDocument> load(const std::string& path);
    static Node* build(const LayoutDocument& doc);

    // Helpers for creators: a member of props, or the fallback.
    static std::string text(const ValueMap& props, const std::string& key, const std::string& fallback = "");
    static float number(const ValueMap& props, const std::string& key, float fallback = 0.0f);
    static bool flag(const ValueMap& props, const std::string& key, bool fallback = false);
    static Size size(const ValueMap& props, const std::string& key, const Size& fallback = Size());
    static Vec2 point(const ValueMap& props, const std::string& key, const Vec2& fallback = Vec2());
    static Color3B color(const ValueMap& props, const std::string& key, const Color3B& fallback = Color3B());

private:
    static Node* buildNode(const NodeSpec& spec, const std::string& file, int depth);
};

} // namespace engine
