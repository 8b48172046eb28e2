#pragma once
// A prepared Armor buff of sv0 for sv1 s on the owner.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill033Shield : public QMSupportSkill {
public:
    static constexpr int kId = 90033;

    static QMSkill033Shield* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
