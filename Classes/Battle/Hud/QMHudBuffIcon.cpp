/*
 * Makes a buff icon node that carries its type number and holds the matching picture as a child,
 * centred in a node of the picture's size.
 */
#include "Classes/Battle/Hud/QMHudBuffIcon.h"

#include <string>

#include "engine/scene/Sprite.h"

QMHudBuffIcon* QMHudBuffIcon::create(int type) {
    return engine::makeAutoreleased<QMHudBuffIcon>([type](QMHudBuffIcon* icon) { return icon->init(type); });
}

std::string QMHudBuffIcon::picture(int type) { return "pic/ui/buff_icon_" + std::to_string(type) + ".png"; }

bool QMHudBuffIcon::init(int type) {
    if (!Node::init()) return false;
    m_type = type;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    // The fades run on this node, which has no picture of its own; cascading carries them to the
    // child sprite.
    setCascadeOpacityEnabled(true);
    // An out-of-range type still succeeds as an empty icon, so it keeps its place in the row.
    if (type < 1 || type > kTypes) return true;
    if (engine::Sprite* picture = engine::Sprite::create(QMHudBuffIcon::picture(type))) {
        setContentSize(picture->getContentSize());
        picture->setPosition(
            engine::Vec2(picture->getContentSize().width * 0.5f, picture->getContentSize().height * 0.5f));
        addChild(picture);
    }
    return true;
}
