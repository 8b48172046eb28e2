#pragma once
// The base of the battlefield's one-shot skeleton effects.

#include "Classes/Battle/Entity/QMEnity.h"

class QMBaseEffect : public QMEnity {
public:
    bool init() override { return Node::init(); }
    using QMEnity::init;
};
