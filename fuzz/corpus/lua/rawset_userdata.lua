-- An escape attempt in a skill's cast: a raw write into a bridge userdata.
local skill = {}

function skill:onCast()
    rawset(qm.BuffConfig.propBuff(1, 1), "addProp", print)
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
