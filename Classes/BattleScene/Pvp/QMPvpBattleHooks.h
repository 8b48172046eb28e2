#pragma once
// What the PvP controller asks of its battle scene at each phase change; the
// PvP scene is the one implementation, tests give their own.

class QMPvpBattleHooks {
public:
    virtual void onEnterPvp() = 0;
    virtual void onToBattle() = 0;
    virtual void onOpponentEnter() = 0;
    virtual void onBattleStart() = 0;
    virtual void onGetBattleResult() = 0;
    virtual void onGameEnd() = 0;

protected:
    ~QMPvpBattleHooks() = default;
};
