/*
 * Makes autoreleased cells and anchors them at the bottom-left corner during init.
 */
#include "engine/ui/TableViewCell.h"

namespace engine::ui {

TableViewCell* TableViewCell::create() { return makeAutoreleased<TableViewCell>(); }

bool TableViewCell::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    return true;
}

} // namespace engine::ui
