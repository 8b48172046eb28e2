local skill = {}

function skill.onCast(t)
    error("no mana for " .. tostring(t.name))
end

return skill
