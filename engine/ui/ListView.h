#pragma once
// A scroll view that lays its items out in a line: top to bottom (VERTICAL,
// the default) or left to right (HORIZONTAL), with a margin between items.
// Items are any nodes; each is placed by its bounding box (its content size
// times its scale, around its anchor), across the line by the gravity. The
// inner container is sized to the items (never below the view), its top (or
// left) edge staying in view; children added with addChild are items too.
//
// The layout is redone at once on every change made through the list view;
// call doLayout after changing an item's size yourself. An item removed from
// the inner container directly (removeFromParent) stops being an item.

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine::ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Node* item);
    void insertCustomItem(Node* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    Node* getItem(int index) const;
    std::vector<Node*> getItems() const;
    // -1 when the node is not an item.
    int getIndex(const Node* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    void setDirection(Direction direction) override;

    void doLayout();

    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    using ScrollView::addChild;
    void setContentSize(const Size& size) override;

private:
    void forget(Node* child);
    // Drops items that left the inner container some other way.
    void prune() const;

    mutable std::vector<RefPtr<Node>> items_;
    float margin_ = 0.0f;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    bool ready_ = false;
};

} // namespace engine::ui
