#pragma once
// One buff icon of a unit's hit-point bar: the picture of an icon type 1 to 6 (no picture
// for other types), centred, with cascading colour and opacity so the bar's fades reach it.

#include "engine/scene/Node.h"

#include <string>

class QMHudBuffIcon : public engine::Node {
public:
    // Icon types 1 to kTypes have a picture; others make an empty icon.
    static constexpr int kTypes = 6;
    static QMHudBuffIcon* create(int type);
    static std::string picture(int type);

    using Node::init;
    bool init(int type);
    int getType() const { return m_type; }

private:
    int m_type = 0;
};
