#pragma once
// A unit's targeting node: answers its controller whether there is something to attack and
// what. A child of its unit; the owner is held by handle.

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "engine/scene/Node.h"

class QMAI : public engine::Node {
public:
    bool init() override { return Node::init(); }
    virtual bool isHaveTarget() { return false; }
    virtual QMUnit* getTarget() { return nullptr; }

    void setInfo(QMUnit* unit) { m_unit = unit; }
    QMUnit* getUnit() const { return m_unit.get(); }

protected:
    QMHandle<QMUnit> m_unit;
};
