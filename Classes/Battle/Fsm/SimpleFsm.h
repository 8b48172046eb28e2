#pragma once

namespace fsm {
// A flat state machine with one current state; the subclass supplies the three hooks.
class SimpleFsm {
public:
    void initState(int id) {
        m_curState = id;
        enterState(id);
    }
    void changeState(int id) {
        leaveState(m_curState);
        m_curState = id;
        enterState(id);
    }
    int getCurState() const { return m_curState; }

    virtual void updateState(float dt) = 0;
    virtual void leaveState(int id) = 0;
    virtual void enterState(int id) = 0;

protected:
    SimpleFsm() = default;
    // Not virtual: owners are never deleted through this base, and protected keeps it so.
    ~SimpleFsm() = default;
    SimpleFsm(const SimpleFsm&) = default;
    SimpleFsm& operator=(const SimpleFsm&) = default;

private:
    int m_curState = 0;
};
} // namespace fsm
