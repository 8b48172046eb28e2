-- An escape attempt in a skill's cast: one bridge type passed as another.
local skill = {}

function skill:onCast()
    qm.BuffConfig.propBuff(1, 1).addProp(qm.AtkValue.create(), 1, 0.5)
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
