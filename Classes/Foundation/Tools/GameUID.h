#pragma once
// Unique ids drawn from a counter kept in the key-value store under
// "UIDStamp".
//
//   int id = GameUID::getInstance()->genUID();
//
// Each draw adds 1 (the first on a fresh install is 2). Ids drawn within one
// frame reach the store together at the next frame; ids still unwritten when
// the counter goes away at process exit are written then, so a restart never
// hands them out again. Main thread only.

#include "engine/base/Ref.h"

class GameUID : public engine::Ref {
public:
    static constexpr const char* kStampKey = "UIDStamp";

    static GameUID* getInstance();
    // Writes what is unwritten and drops the instance. For tests.
    static void resetInstance();

    ~GameUID() override;

    int genUID();
    // Writes the counter when ids were drawn since the last write.
    void update(float dt);

    int getCurrentId() const { return current_; }
    bool isDirty() const { return dirty_; }

private:
    GameUID();
    void save();

    int current_ = 1;
    bool dirty_ = false;
};
