-- Run once at start-up, after the game has registered CFun and the qm types.
-- It creates the three globals the game calls into.

-- One instance table per live skill object, keyed by the skill's handle. The
-- game fills and clears it; scripts only read their own entry.
Skills = {}

-- Named events from the game: EC.sendEvent(name, params). Scripts that care
-- add a listener with EC.listen(name, fn); a listener that fails is reported
-- and the others still run.
EC = { listeners = {} }

function EC.listen(name, fn)
    local list = EC.listeners[name]
    if list == nil then
        list = {}
        EC.listeners[name] = list
    end
    list[#list + 1] = fn
end

function EC.sendEvent(name, params)
    local list = EC.listeners[name]
    if list == nil then return end
    for i = 1, #list do
        local ok, err = pcall(list[i], params)
        if not ok then print("[lua error]" .. tostring(err)) end
    end
end

-- Quest entries by quest id; the quest logic calls Quests[id]:setState(state).
Quests = {}
