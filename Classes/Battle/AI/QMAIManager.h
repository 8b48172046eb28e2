#pragma once
// Builds the AI node of a unit by AIType. Stateless.

#include "Classes/Battle/AI/AIType.h"

class QMAI;

class QMAIManager {
public:
    static QMAIManager* getInstance();
    static void resetInstance() {}
    // An initialised, auto-released node; null for any other type.
    QMAI* createAI(int type) const;
};
