-- An escape attempt in a skill's cast: the registry through the debug library.
local skill = {}

function skill:onCast()
    local registry = debug.getregistry()
    registry["qm.AtkValue"] = registry["qm.BulletConfig"]
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
