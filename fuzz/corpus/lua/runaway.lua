-- An escape attempt in a skill's cast: a loop that never ends.
local skill = {}

function skill:onCast()
    while true do end
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
