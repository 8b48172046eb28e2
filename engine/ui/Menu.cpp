/*
 * Claims a touch only if it begins on an item, then tracks it through one selection that the touch
 * handlers share. Began and moved set the selection through select, ended clears it and activates
 * the item, and cancelled just clears it. Hit tests cover the menu's direct children.
 */
#include "engine/ui/Menu.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"

namespace engine::ui {

Menu* Menu::create() { return create({}); }

Menu* Menu::create(const std::vector<MenuItem*>& items) { return makeAutoreleased<Menu>(&Menu::initWithItems, items); }

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        // While an item is selected, a further finger is not claimed.
        if (!enabled_ || selected_) return false;
        MenuItem* item = itemAt(touch->getLocation());
        if (!item) return false;
        select(item);
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        // Off every item this passes null and clears the selection, so lifting there runs nothing;
        // sliding back onto an item selects again.
        if (selected_ || itemAt(touch->getLocation())) select(itemAt(touch->getLocation()));
    };
    listener->onTouchEnded = [this](Touch*, Event*) {
        // Holds the item while select drops the menu's reference. The parent test then skips an
        // item that was removed during the touch.
        RefPtr<MenuItem> item = selected_;
        select(nullptr);
        if (item && item->getParent() == this) item->activate();
    };
    listener->onTouchCancelled = [this](Touch*, Event*) { select(nullptr); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    const auto& children = getChildren();
    // Walked from the back so that the topmost of overlapping items is found first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == selected_) return;
    if (selected_ && selected_->getParent() == this) selected_->unselected();
    selected_ = RefPtr<MenuItem>(item);
    if (selected_) selected_->selected();
}

} // namespace engine::ui
