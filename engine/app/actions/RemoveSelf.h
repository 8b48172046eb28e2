#pragma once
// Removes the node it runs on from its parent (with cleanup by default, which
// also stops the node's actions, this one's sequence included). A node
// without a parent is left as it is.

#include "engine/app/Action.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool initWithCleanup(bool cleanup) {
        cleanup_ = cleanup;
        return true;
    }

    void update(float t) override;
    RemoveSelf* clone() const override { return create(cleanup_); }

private:
    bool cleanup_ = true;
};

} // namespace engine
