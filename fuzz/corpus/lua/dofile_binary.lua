-- An escape attempt in a skill's cast: a precompiled packaged script through dofile.
local skill = {}

function skill:onCast()
    dofile("lua/skills/Binary.lua")
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
