#pragma once
// One buff icon of a unit's hit-point bar: the picture of an icon type 1 to 6 (no picture
// for other types), centred, with cascading colour and opacity so the bar's fades reach it.

#include "engine/scene/Node.h"

class QMHudBuffIcon : public engine::Node {
public:
    static QMHudBuffIcon* create(int type);

    using Node::init;
    bool init(int type);
    int getType() const { return m_type; }

private:
    int m_type = 0;
};
