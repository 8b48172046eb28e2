#pragma once
// Looking up the named nodes of a layout file. Screens find their widgets by
// name; a layout that lacks one, or has it of another kind, is a data fault
// that is logged with the file and the name, and the caller gets null (screens
// then refuse to build rather than crash later).
//
//   LayoutNodes nodes(root, "ui/RankListDialog.csb");
//   auto* list = nodes.find<engine::ui::ScrollView>("ScrollView");
//   auto* txt = nodes.find<engine::ui::TextBMFont>("txt", tabButton);  // inside another node
//   if (!nodes.complete()) return false;

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <string>
#include <string_view>

class LayoutNodes {
public:
    LayoutNodes(engine::Node* root, std::string file) : root_(root), file_(std::move(file)) {}

    // The first descendant of `under` (the root by default) with that name, as T.
    template <class T = engine::Node>
    T* find(std::string_view name, engine::Node* under = nullptr) {
        engine::Node* parent = under ? under : root_;
        T* node = parent ? parent->findDescendantByName<T>(name) : nullptr;
        if (!node) {
            engine::logError("%s: no node \"%.*s\" of the expected kind", file_.c_str(), static_cast<int>(name.size()),
                             name.data());
            missing_ = true;
        }
        return node;
    }

    // False once any lookup failed (or there is no root).
    bool complete() const { return root_ && !missing_; }

private:
    engine::Node* root_;
    std::string file_;
    bool missing_ = false;
};
