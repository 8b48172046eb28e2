#pragma once
// Quest states handed to the quest scripts: the global Lua table Quests holds
// one entry per quest id, each with an optional method setState.

#include "engine/base/Ref.h"

#include <string>

class QMQuestLogic : public engine::Ref {
public:
    static QMQuestLogic* getInstance();
    static void resetInstance();

    void init();
    bool isInited() const { return m_Inited; }

    // Quests[questId]:setState(state) in the engine's Lua state, protected; a
    // Lua error is logged as "[lua error]...". Nothing happens when the entry
    // or its setState is missing. The Lua stack is left as it was.
    void setQuestState(int questId, const std::string& state);

private:
    QMQuestLogic() = default;
    template <class T>
    friend class LogicSingleton;

    bool m_Inited = false;
};
