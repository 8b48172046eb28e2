#pragma once
// A cell that NodePool can hand out again. Cell classes derive from the
// engine's node type first and from PoolObject second.

class PoolObject {
public:
    virtual ~PoolObject() = default;
    // Brings a reused cell back to its blank state before it is handed out.
    virtual void reset() = 0;
};
