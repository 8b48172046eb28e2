#pragma once
// Holds MenuItems and turns touches into their callbacks: a finger that goes
// down on an enabled, visible item selects it (the topmost item when items
// overlap), sliding selects the item under the finger, lifting activates the
// selected one. A touch that begins on no item is not claimed, so it goes on
// to what lies below. The menu fills the window from (0, 0) (anchor ignored),
// so items are placed in window coordinates when the menu sits at the origin.

#include "engine/scene/Node.h"
#include "engine/ui/MenuItem.h"

#include <vector>

namespace engine::ui {

class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selected_.get(); }

private:
    MenuItem* itemAt(const Vec2& worldPoint) const;
    void select(MenuItem* item);

    bool enabled_ = true;
    RefPtr<MenuItem> selected_;
};

} // namespace engine::ui
