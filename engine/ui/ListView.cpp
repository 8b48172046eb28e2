/*
 * Keeps an ordered list of items beside the scroll view's own children and places them in a line
 * from it. Adding, removing and the layout setters end in doLayout, which sizes the inner
 * container first and then positions the items inside it. A node can leave the container without
 * passing through this class, so the lookups and doLayout prune the list before they use it. Until
 * init sets ready_, added children are not recorded and no layout runs.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ListView* ListView::create() { return makeAutoreleased<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    // Set after ScrollView::init, so that a child added during it through the virtual addChild is
    // not taken for an item.
    ready_ = true;
    return true;
}

void ListView::pushBackCustomItem(Node* item) { addChild(item); }

void ListView::insertCustomItem(Node* item, int index) {
    if (!item) return;
    addChild(item);
    // addChild appended it; move it to its place.
    RefPtr<Node> keep(item);
    forget(item);
    // The size no longer counts the item itself, so with three others an index of 9 becomes 3 (the
    // end) and -1 becomes 0.
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(items_.size())));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), keep);
    doLayout();
}

void ListView::removeItem(int index) {
    if (Node* item = getItem(index)) removeChild(item, true);
}

void ListView::removeLastItem() { removeItem(static_cast<int>(items_.size()) - 1); }

void ListView::removeAllItems() { removeAllChildrenWithCleanup(true); }

void ListView::prune() const {
    Node* inner = getInnerContainer();
    // The list's reference keeps a removed node alive, so its parent can still be read here. A
    // node moved to another parent is dropped as well.
    std::erase_if(items_, [inner](const RefPtr<Node>& item) { return item->getParent() != inner; });
}

std::vector<Node*> ListView::getItems() const {
    prune();
    std::vector<Node*> items;
    for (const RefPtr<Node>& item : items_) items.push_back(item.get());
    return items;
}

Node* ListView::getItem(int index) const {
    prune();
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

int ListView::getIndex(const Node* item) const {
    prune();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) return static_cast<int>(i);
    }
    return -1;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    doLayout();
}

void ListView::setDirection(Direction direction) {
    // Items run along one line, so any value other than HORIZONTAL is turned into VERTICAL.
    ScrollView::setDirection(direction == Direction::HORIZONTAL ? Direction::HORIZONTAL : Direction::VERTICAL);
    if (ready_) doLayout();
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    ScrollView::addChild(child, localZOrder, tag);
    // The parent test admits only nodes that ended up in the inner container, and the index test
    // keeps a node from being listed twice, should one addChild overload reach the other.
    if (ready_ && child && child->getParent() == getInnerContainer() && getIndex(child) < 0) {
        items_.emplace_back(child);
        doLayout();
    }
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    ScrollView::addChild(child, localZOrder, name);
    if (ready_ && child && child->getParent() == getInnerContainer() && getIndex(child) < 0) {
        items_.emplace_back(child);
        doLayout();
    }
}

void ListView::removeChild(Node* child, bool cleanup) {
    forget(child);
    ScrollView::removeChild(child, cleanup);
    doLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    items_.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    if (ready_) doLayout();
}

void ListView::forget(Node* child) {
    std::erase_if(items_, [child](const RefPtr<Node>& item) { return item.get() == child; });
}

void ListView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    if (ready_) doLayout();
}

void ListView::doLayout() {
    if (!ready_) return;
    prune();
    const bool vertical = getDirection() != Direction::HORIZONTAL;
    const Size& view = getContentSize();
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Node& item = *items_[i];
        const Size& s = item.getContentSize();
        total += vertical ? s.height * std::fabs(item.getScaleY()) : s.width * std::fabs(item.getScaleX());
        // Margins lie between items only: three items of 100 with a margin of 10 total 320.
        if (i > 0) total += margin_;
    }
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // Read back because the container is never smaller than the view: 320 of items in a view 500
    // high must start from 500, or they would hang below the top edge.
    const Size& inner = getInnerContainerSize();
    float cursor = vertical ? inner.height : 0.0f;
    for (const RefPtr<Node>& item : items_) {
        const Size box(item->getContentSize().width * std::fabs(item->getScaleX()),
                       item->getContentSize().height * std::fabs(item->getScaleY()));
        // A node that ignores its anchor is positioned by its bottom-left corner, which equals an
        // anchor of (0, 0).
        const Vec2 anchor = item->isIgnoreAnchorPointForPosition() ? Vec2(0, 0) : item->getAnchorPoint();
        float x = 0, y = 0;
        if (vertical) {
            // A gravity meant for the other direction, such as TOP in a vertical list, falls
            // through to centring.
            const float left = gravity_ == Gravity::RIGHT ? inner.width - box.width
                : gravity_ == Gravity::LEFT               ? 0.0f
                                                          : (inner.width - box.width) / 2;
            x = left + anchor.x * box.width;
            // The cursor is the item's top edge and y grows upward. From 500, a box 100 high with
            // anchor 0.5 gets y = 450, and a margin of 10 leaves the cursor at 390.
            y = cursor - box.height + anchor.y * box.height;
            cursor -= box.height + margin_;
        } else {
            const float bottom = gravity_ == Gravity::TOP ? inner.height - box.height
                : gravity_ == Gravity::BOTTOM             ? 0.0f
                                                          : (inner.height - box.height) / 2;
            x = cursor + anchor.x * box.width;
            y = bottom + anchor.y * box.height;
            cursor += box.width + margin_;
        }
        item->setPosition(Vec2(x, y));
    }
}

} // namespace engine::ui
