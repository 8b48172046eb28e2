-- An escape attempt in a skill's cast: a userdata with a finalizer of its own.
local skill = {}

function skill:onCast()
    local proxy = newproxy(true)
    getmetatable(proxy).__gc = function() error("raised while collecting") end
    proxy = nil
    collectgarbage()
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
