-- 90001, a main skill written in Lua: a meteor falls on the aimed point
-- (an instant area that stuns and burns), and a shock wave leaves the hero in
-- the aimed direction (a straight bullet that slows and knocks back).
--
-- Values: sv0, sv1 the damage (Attack x sv0 + sv1), sv2 x sv3 the area, sv4
-- the stun in seconds.

local skill = {}

local STATE_ATTACK, STATE_CRIT_RATE, STATE_CRIT_DAMAGE = 1, 3, 4
local PROP_ATTACK = 1

function skill:onBorn()
    self.casts = 0
end

function skill:onCast()
    self.casts = (self.casts or 0) + 1
    self.aimX, self.aimY = CFun.getMainSkillTargetPos(self.skillRef)
    self.angle = CFun.getMainSkillTargetDirection(self.skillRef)
end

-- The record of one hit, from the owner's stats now.
local function attackOf(self)
    local ref = self.skillRef
    local owner = CFun.getSkillOwner(ref)
    local atk = qm.AtkValue.create()
    atk.attackType = CFun.getSkillAtkType(ref)
    atk.attackValue = math.floor(CFun.getUnitState(owner, STATE_ATTACK) * CFun.getSkillValue(ref, 0)
        + CFun.getSkillValue(ref, 1))
    atk.critRate = CFun.getUnitState(owner, STATE_CRIT_RATE)
    atk.critDamage = CFun.getUnitState(owner, STATE_CRIT_DAMAGE)
    atk.hitAniName = "hit_2"
    return owner, atk
end

function skill:onAnimationEvent(name)
    local ref = self.skillRef
    local id = CFun.getSkillId(ref)
    local owner, atk = attackOf(self)

    local burnTick = qm.AtkValue.create()
    burnTick.attackType = 2
    burnTick.attackValue = math.max(1, math.floor(atk.attackValue / 10))
    local area = qm.AoeConfig.createInstant(40003, owner, atk, CFun.getSkillValue(ref, 2), CFun.getSkillValue(ref, 3))
    area:addBuffConfig(qm.BuffConfig.stunBuff(id, CFun.getSkillValue(ref, 4), 60))
    area:addBuffConfig(qm.BuffConfig.burnBuff(id, 3, burnTick, 3))
    CFun.createAoe(area, self.aimX, self.aimY)

    local x, y = CFun.getFirePos(owner)
    local wave = qm.BulletConfig.createUnlock(30034, owner, atk, self.angle, -1)
    wave:addBuffConfig(qm.BuffConfig.slowBuff(id, 2, -0.3))
    wave:addBuffConfig(qm.BuffConfig.knockBackBuff(id, 40))
    wave:setBulletScale(1.2)
    CFun.createBullet(wave, x, y)

    -- The hero's own lift for the rest of the fight's moment.
    local lift = qm.BuffConfig.propBuff(id, 4)
    lift:addProp(PROP_ATTACK, 0.1)
    lift:setAni("", "buff_9", 2, 1)
    self.lastLift = lift
end

function skill:onSkillEnd()
    self.ended = (self.ended or 0) + 1
end

function skill:onDead()
    self.dead = true
end

return skill
