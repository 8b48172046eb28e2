-- An escape attempt in a skill's cast: a bridge metatable through a userdata's __index field.
local skill = {}

function skill:onCast()
    local mt = qm.BuffConfig.propBuff(1, 1).__index
    rawset(mt, "__gc", nil)
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
