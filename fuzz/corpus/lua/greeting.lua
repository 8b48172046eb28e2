-- Requires a sibling module, as the game's scripts do.
local strings = require "util.strings"

local greeting = { loads = (greeting_loads or 0) + 1 }
greeting_loads = greeting.loads

function greeting.hello(name)
    return strings.shout("hello " .. name)
end

return greeting
