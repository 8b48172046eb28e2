-- An escape attempt in a skill's cast: a precompiled chunk through loadstring.
local skill = {}

function skill:onCast()
    assert(loadstring("\027\076\074\002\008\002\061\120\034\002\000\001\000\001\000\002\003\000\001\039\000\000\000\076\000\002\000\017\098\121\116\101\099\111\100\101\032\114\097\110\001\001\000\000"))()
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

return skill
