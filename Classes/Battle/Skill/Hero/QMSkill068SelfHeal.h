/*
 * Declares a support skill that adds just an id, a creator and an init overload.
 */
#pragma once
// Heals the owner by D.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill068SelfHeal : public QMSupportSkill {
public:
    static constexpr int kId = 90068;

    static QMSkill068SelfHeal* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
