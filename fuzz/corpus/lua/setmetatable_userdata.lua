-- An escape attempt in a skill's cast: another metatable on a bridge userdata.
local skill = {}

function skill:onCast()
    setmetatable(qm.AtkValue.create(), { __gc = print })
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
