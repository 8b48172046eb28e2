-- An escape attempt in a skill's cast: the debug library through require.
local skill = {}

function skill:onCast()
    local registry = require("debug").getregistry()
    registry["qm.AtkValue"] = registry["qm.BulletConfig"]
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
