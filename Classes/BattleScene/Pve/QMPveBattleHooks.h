#pragma once
// What the PvE controller asks of its battle scene at each phase change; the
// PvE scene is the one implementation, tests give their own.

class QMPveBattleHooks {
public:
    virtual void onToBattle() = 0;
    virtual void onBattleStart() = 0;
    virtual void onGameResult(bool win) = 0;
    virtual void onGameEnd(bool win) = 0;

protected:
    ~QMPveBattleHooks() = default;
};
