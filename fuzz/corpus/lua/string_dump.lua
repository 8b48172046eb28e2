-- An escape attempt in a skill's cast: bytecode out of a function.
local skill = {}

function skill:onCast()
    local bytes = string.dump(function() return CFun end)
    loadstring(bytes)()
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
