#pragma once
// Hero-area logic that stays on the client: the name check of the rename
// dialog. Everything else about heroes goes through the server.

#include "engine/base/Ref.h"

#include <string>

class QMCardLogic : public engine::Ref {
public:
    static QMCardLogic* getInstance();
    static void resetInstance();

    // False when the name contains a word of the forbidden-word table.
    bool isNameLegal(const std::string& name) const;

private:
    QMCardLogic() = default;
    template <class T>
    friend class LogicSingleton;
};
