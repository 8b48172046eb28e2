-- 90002, a sub skill written in Lua: a spark is thrown at the spot the hero's
-- AI picks for small skills; it lands there (a no-hit bullet) and poisons and
-- roots what it lands on (an interval area), and two straight sparks fly on.
--
-- Values: sv0, sv1 the damage, sv2 the slow's seconds, sv3 its rate, sv4 ticks.

local skill = {}

function skill:onCast()
    self.aimX, self.aimY = CFun.getSubSkillTargetPos(self.ownerRef)
end

function skill:onAnimationEvent(name)
    local ref, owner = self.skillRef, self.ownerRef
    local id = CFun.getSkillId(ref)
    local x, y = CFun.getFirePos(owner)

    local atk = qm.AtkValue.create()
    atk.attackType = CFun.getSkillAtkType(ref)
    atk.attackValue = math.floor(CFun.getUnitState(owner, 1) * CFun.getSkillValue(ref, 0) + CFun.getSkillValue(ref, 1))

    local tick = qm.AtkValue.create()
    tick.attackType = 2
    tick.attackValue = math.max(1, math.floor(atk.attackValue / 5))
    local ticks = math.floor(CFun.getSkillValue(ref, 4))

    CFun.createBullet(qm.BulletConfig.createNoHit(30025, owner, self.aimX, self.aimY), x, y)

    local pool = qm.AoeConfig.createInterval(40010, owner, atk, 120, 80, 2, 0.5)
    pool:addBuffConfig(qm.BuffConfig.posionBuff(id, 2, tick, ticks))
    pool:addBuffConfig(qm.BuffConfig.vineBuff(id, 1, tick, 1))
    CFun.createAoe(pool, self.aimX, self.aimY)

    local dx, dy = self.aimX - x, self.aimY - y
    local angle = math.deg(math.atan2(dy, dx))
    for _, spread in ipairs({ -4, 4 }) do
        local spark = qm.BulletConfig.createUnlock(30043, owner, atk, angle + spread, 1)
        spark:addBuffConfig(qm.BuffConfig.slowBuff(id, CFun.getSkillValue(ref, 2), CFun.getSkillValue(ref, 3)))
        spark:addBuffConfig(qm.BuffConfig:freezeBuff(id, 0.5))
        CFun.createBullet(spark, x, y)
    end
end

return skill
