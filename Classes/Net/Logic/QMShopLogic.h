#pragma once
// Shop-area logic: purchases and refreshes all go through the server, so this holds nothing.
// It exists so the start scene can create the logic singletons as the game
// always has.

#include "engine/base/Ref.h"

class QMShopLogic : public engine::Ref {
public:
    static QMShopLogic* getInstance();
    static void resetInstance();

private:
    QMShopLogic() = default;
    template <class T>
    friend class LogicSingleton;
};
