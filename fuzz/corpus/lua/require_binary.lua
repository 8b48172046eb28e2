-- An escape attempt in a skill's cast: a precompiled packaged module through require.
local skill = {}

function skill:onCast()
    require("skills.Binary")
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
