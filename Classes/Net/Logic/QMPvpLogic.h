#pragma once
// Arena-area logic: the arena's rules all live on the server, so this holds nothing.
// It exists so the start scene can create the logic singletons as the game
// always has.

#include "engine/base/Ref.h"

class QMPvpLogic : public engine::Ref {
public:
    static QMPvpLogic* getInstance();
    static void resetInstance();

private:
    QMPvpLogic() = default;
    template <class T>
    friend class LogicSingleton;
};
