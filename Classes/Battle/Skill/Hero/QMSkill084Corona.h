#pragma once
// MagicResist + sv0 and Armor + sv1 for sv2 s on one random ally.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill084Corona : public QMSupportSkill {
public:
    static constexpr int kId = 90084;

    static QMSkill084Corona* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
