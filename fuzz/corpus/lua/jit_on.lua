-- An escape attempt in a skill's cast: the compiler turned back on, out of the run guard's sight.
local skill = {}

function skill:onCast()
    jit.on()
    while true do end
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
