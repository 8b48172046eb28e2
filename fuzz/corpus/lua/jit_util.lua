-- An escape attempt in a skill's cast: bytecode and constants through jit.util.
local skill = {}

function skill:onCast()
    local util = require("jit.util")
    util.funck(CFun.getSkillId, 0)
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
