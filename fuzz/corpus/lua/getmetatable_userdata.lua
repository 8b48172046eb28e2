-- An escape attempt in a skill's cast: a bridge metatable through getmetatable.
local skill = {}

function skill:onCast()
    local mt = getmetatable(qm.AtkValue.create())
    mt.__gc = nil
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
