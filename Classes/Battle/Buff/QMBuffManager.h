#pragma once
// Turns a buff config into the buff object of its kind. Stateless.

#include "Classes/Battle/Buff/QMBuffConfig.h"

class QMBaseBuff;
class QMUnit;

class QMBuffManager {
public:
    static QMBuffManager* getInstance();
    static void resetInstance();

    // An auto-released buff of the config's kind, or null for types 1, 5 and above 9.
    QMBaseBuff* createBuff(QMUnit* caster, const QMBuffConfig& config) const;
};
