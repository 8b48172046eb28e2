#!/usr/bin/env python3
"""Writes the sample game's static data tables into assets/data/.

Every table is generated here from a few lists, so ids that one table names
always exist in the table they point to. Run it after changing the lists and
commit its output:

    python3 assets/tools/make_sample_data.py

Standard library only. The output is stable (same input, same bytes).
"""

import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def js(value):
    """JSON held inside a string field of a table."""
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def write(name, rows):
    path = os.path.join(OUT, name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("[\n")
        f.write(",\n".join(json.dumps(r, ensure_ascii=False, separators=(",", ":")) for r in rows))
        f.write("\n]\n")


def rewards(*items):
    return [{"mainType": m, "subType": s, "count": c} for (m, s, c) in items]


# RewardMainType
EXP, LEVEL, POWER, CURRENCY, HERO, FRAG, EQUIP, TICKET = 1, 2, 3, 5, 6, 7, 8, 9
GOLD, DIAMOND, HONOR = 1, 2, 3

# ---------------------------------------------------------------- sounds
SOUNDS = [
    (1, "attack_sword"), (2, "attack_arrow"), (3, "attack_magic"), (4, "hit"), (5, "skill_main"),
    (6, "skill_sub"), (7, "skill_ice"), (8, "skill_fire"), (9, "skill_thunder"), (10, "skill_heal"),
    (11, "enemy_attack"), (12, "enemy_skill"), (13, "explode"), (14, "button"), (15, "coin"),
    # The sounds the game names by id: hero level-up, upgrade and star-up, a battle's entry, an award shown, a
    # skill's level-up, a coin landing, the sweep result, a summon's chest.
    (151001, "hero_levelup"), (151002, "hero_upgrade"), (151003, "hero_starup"), (151004, "battle_enter"),
    (151005, "award_show"), (151006, "skill_levelup"), (151007, "coin_fly"), (151008, "sweep_result"),
    (151009, "summon_box"),
]

# ---------------------------------------------------------------- role animations
# Heroes share eight skeletons and enemies six; each role row has its own
# scale and body size.
HERO_SKELETONS = ["hero_%02d" % i for i in range(1, 9)]
ENEMY_SKELETONS = ["enemy_%02d" % i for i in range(1, 7)]

# ---------------------------------------------------------------- heroes and skills
HERO_NAMES = [
    "青岚", "赤焰", "白霜", "墨影", "金铃", "碧波", "紫电", "银月", "苍狼", "朱雀",
    "玄武", "流云", "星辰", "晨曦", "暮雪", "疾风", "雷鸣", "霓裳", "铁壁", "灵狐",
    "孤鸿", "寒梅", "烈阳", "清泉", "幽兰", "长虹", "飞羽", "秋水", "天枢",
]
PASSIVES = {6, 15, 24, 27, 36, 45, 54, 60, 78}
AURAS = {9, 21, 42, 57}


def skill_type(n):
    if (n - 4) % 3 == 0:
        return 1
    if n in AURAS:
        return 4
    if n in PASSIVES:
        return 3
    return 2


def hero_skill(n):
    kind = skill_type(n)
    sid = 90000 + n
    if kind == 1:
        attrs = [(1.6, 0.12), (60, 15), (320, 0), (220, 0), (3, 0.2), (0.5, 0), (0.2, 0.01)]
        desc = "对目标区域的敌人造成{%.0f:H_atk*P1+P2}点伤害。"
        return dict(id=sid, name="奥义%02d" % n, aniName="skill1", skillType=1, soundId=5,
                    attrs=attrs, cd=20, cost=4, desc=desc)
    if kind == 2:
        attrs = [(0.9, 0.08), (30, 8), (200, 0), (160, 0), (2.5, 0.1), (0.4, 0), (0.15, 0.01)]
        desc = "每隔一段时间造成{%.0f:H_atk*P1+P2}点伤害，持续{%.1f:P5}秒。"
        return dict(id=sid, name="技能%02d" % n, aniName="skill2", skillType=2, soundId=6,
                    attrs=attrs, cd=8, cost=0, desc=desc)
    if kind == 3:
        attrs = [(0.05, 0.01), (0.1, 0.01), (2, 0), (1, 0)]
        desc = "被动：属性提高{%.0f%%:P1*100}。"
        return dict(id=sid, name="天赋%02d" % n, aniName="", skillType=3, soundId=0,
                    attrs=attrs, cd=0, cost=0, desc=desc)
    attrs = [(0.08, 0.01)]
    desc = "光环：全体友军属性提高{%.0f%%:P1*100}。"
    return dict(id=sid, name="光环%02d" % n, aniName="", skillType=4, soundId=0,
                attrs=attrs, cd=0, cost=0, desc=desc)


ENEMY_SKILLS = [
    # id, name, params (idx -> base value) used by the enemies below
    (91001, "分裂"), (91002, "自爆"), (91003, "召唤"), (91004, "毒球"), (91005, "火球"),
    (91006, "闪电球"), (91007, "恐惧降临"), (91008, "冲击波"), (91009, "黑色龙卷"), (91010, "暗影冲击"),
    (91011, "撼地"), (91012, "横扫"), (91013, "冰河时代"),
]

# ---------------------------------------------------------------- enemies
# id, name, actionType, skeleton index, bulletId, skills [(skillId, {idx: base})]
ENEMIES = [
    (20001, "史莱姆", 1, 0, 0, [(91001, {1: 2, 2: 20002, 3: 0.4, 4: 0.5})]),
    (20002, "小史莱姆", 1, 0, 0, []),
    (20003, "爆破甲虫", 4, 1, 0, [(91002, {1: 3.0})]),
    (20004, "召唤巫师", 2, 2, 30060, [(91003, {1: 2, 2: 20002, 3: 0.5, 4: 0.6}), (91004, {1: 0.3, 2: 4, 3: 1})]),
    (20005, "火焰法师", 2, 2, 30061, [(91005, {1: 0.5, 2: 3, 3: 0.5})]),
    (20006, "雷电法师", 2, 2, 30062, [(91006, {1: 0.4, 2: 3, 3: 0.5})]),
    (20007, "恐惧骑士", 1, 3, 0, [(91007, {1: 0, 2: 2})]),
    (20008, "震波射手", 2, 4, 30063, [(91008, {})]),
    (20009, "黑藤", 3, 5, 30064, [(91009, {1: 0.6})]),
    (20010, "暗影花", 3, 5, 30065, [(91010, {1: 1.2})]),
    (20011, "巨石魔像", 1, 3, 0, [(91011, {1: 1.5, 2: 2}), (91012, {1: 0, 2: 1.5})]),
    (20012, "冰霜传送者", 5, 4, 30067, [(91013, {1: 0.8, 2: 2.5})]),
    (20013, "哥布林弓手", 2, 1, 30060, []),
    (20014, "地穴甲虫", 4, 1, 0, []),
    (20015, "虚空行者", 5, 4, 30067, []),
]

# ---------------------------------------------------------------- stages and waves
# Normal chapters 110001 and 110002 of five stages, hard chapter 120001 of three.
CHAPTERS_A = [(110001, "forest", "chapter_1"), (110002, "desert", "chapter_2")]
CHAPTERS_B = [(120001, "forest_hard", "chapter_1")]

# Wave id -> list of groups (tile map, {place: enemy})
WAVE_ENEMY_SETS = [
    [20001, 20013], [20003, 20014], [20004, 20002], [20005, 20006], [20007, 20013],
    [20008, 20009], [20010, 20001], [20011, 20012], [20015, 20003], [20012, 20004],
]


# The last stage of each normal chapter ends on its boss: its last wave gets a
# second group, a boss map of tile/group/ (make_battle_assets.py writes it from
# this table, with the boss on place 3 and the wave's two enemies around it).
# (chapter, stage) -> (boss map, boss enemy id)
BOSS_STAGES = {(110001, 8): ("group_boss_1", 20011), (110002, 5): ("group_boss_2", 20015)}


def wave_groups(wave_index):
    enemies = WAVE_ENEMY_SETS[wave_index % len(WAVE_ENEMY_SETS)]
    tmx = "group_%d" % (wave_index % 3 + 1)
    return [{"tmxName": tmx, "tmxParam": {str(p + 1): e for p, e in enumerate(enemies)}}]


def spawned_by(enemy_id):
    """Enemies an enemy brings along (split, summon)."""
    out = []
    for eid, _, _, _, _, skills in ENEMIES:
        if eid == enemy_id:
            for sid, params in skills:
                if sid in (91001, 91003):
                    out.append(int(params[2]))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)

    write("SD_Sound.json", [{"id": i, "fileName": n} for i, n in SOUNDS])

    role_rows = []
    for i in range(len(HERO_NAMES)):
        skel = HERO_SKELETONS[i % len(HERO_SKELETONS)]
        role_rows.append({"id": 1001 + i, "jsonFile": skel + ".json", "atlasFile": skel + ".atlas",
                          "pngFile": skel + ".png", "scale": 1.0 + (i % 3) * 0.05, "flipX": 0,
                          "colliderWidth": 80, "colliderHeight": 120})
    for i, e in enumerate(ENEMIES):
        skel = ENEMY_SKELETONS[e[3]]
        role_rows.append({"id": 2001 + i, "jsonFile": skel + ".json", "atlasFile": skel + ".atlas",
                          "pngFile": skel + ".png", "scale": 1.0, "flipX": 1,
                          "colliderWidth": 70 + 10 * (e[3] % 3), "colliderHeight": 100 + 10 * (e[3] % 2)})
    write("SD_RoleAni.json", role_rows)

    # Hero k (0-based) owns skills 90004 + 3k (main), 90005 + 3k and 90006 + 3k.
    heroes, skills = [], []
    for k, name in enumerate(HERO_NAMES):
        rare = k % 5 + 1
        atk_type = 2 if k % 3 == 1 else 1
        atk_range = k % 3 + 1
        heroes.append({
            "id": 10001 + k, "name": name, "roleAniId": 1001 + k, "rare": rare, "initStar": min(rare, 3),
            "atkType": atk_type, "hp": 800 + 40 * k, "atkValue": 90 + 6 * k, "atkInterval": 1.2 + 0.1 * (k % 4),
            "critRate": 0.05 + 0.01 * (k % 5), "critValue": 1.5, "magicArmor": 10 + k % 7,
            "physicsArmor": 12 + k % 5, "dodge": 0.02 * (k % 4), "atkRange": atk_range,
            "mainSkillId": 90004 + 3 * k, "subSkillId1": 90005 + 3 * k, "subSkillId2": 90006 + 3 * k,
            "atkSoundId": 1 if atk_range == 1 else (2 if atk_type == 1 else 3),
            # Every hero's normal attack is a homing bullet, a melee hero's too.
            "bulletId": 30001 + k % 3,
            "desc": "%s是一位%s英雄。" % (name, ["近战", "中程", "远程"][atk_range - 1]),
        })
    # 90001 and 90002 have no class of their own: they are written in Lua
    # (assets/lua/skills/); 90003 is the attack aura.
    skills.append({"id": 90001, "name": "陨星召唤", "luaName": "MeteorCall", "aniName": "skill1", "atkType": 2,
                   "skillType": 1, "soundId": 5,
                   "attribute": js([{"baseVal": b, "stepVal": st} for b, st in
                                    [(1.2, 0.1), (40, 10), (240, 0), (200, 0), (1.5, 0)]]),
                   "cd": 18, "cost": 3, "desc": "对目标区域的敌人造成{%.0f:H_atk*P1+P2}点魔法伤害。"})
    skills.append({"id": 90002, "name": "电光弹", "luaName": "SparkBolt", "aniName": "skill2", "atkType": 2,
                   "skillType": 2, "soundId": 6,
                   "attribute": js([{"baseVal": b, "stepVal": st} for b, st in
                                    [(0.8, 0.05), (20, 5), (2.0, 0), (-0.3, 0), (3, 0)]]),
                   "cd": 7, "cost": 0, "desc": "发射电光弹造成{%.0f:H_atk*P1+P2}点伤害并减速。"})
    skills.append({"id": 90003, "name": "光环03", "luaName": "", "aniName": "", "atkType": 1, "skillType": 4,
                   "soundId": 0, "attribute": js([{"baseVal": 0.08, "stepVal": 0.01}]), "cd": 0, "cost": 0,
                   "desc": "光环：全体友军攻击提高{%.0f%%:P1*100}。"})
    for n in range(4, 91):
        s = hero_skill(n)
        skills.append({"id": s["id"], "name": s["name"], "luaName": "", "aniName": s["aniName"],
                       "atkType": 1, "skillType": s["skillType"], "soundId": s["soundId"],
                       "attribute": js([{"baseVal": b, "stepVal": st} for b, st in s["attrs"]]),
                       "cd": s["cd"], "cost": s["cost"], "desc": s["desc"]})
    for sid, name in ENEMY_SKILLS:
        skills.append({"id": sid, "name": name, "luaName": "", "aniName": "skill", "atkType": 2,
                       "skillType": 2, "soundId": 12,
                       "attribute": js([{"baseVal": 0, "stepVal": 0}] * 4),
                       "cd": 10, "cost": 0, "desc": name})
    write("SD_Hero.json", heroes)
    write("SD_Skill.json", skills)

    enemies = []
    for i, (eid, name, action, _, bullet, eskills) in enumerate(ENEMIES):
        row = {"id": eid, "name": name, "roleAniId": 2001 + i, "atkPriority": 1 + i % 3, "actionType": action,
               "atkType": 1 + i % 2, "moveSpeed": 40 + 5 * (i % 4), "atkInterval": 1.5, "critRate": 0.05,
               "critValue": 1.5, "magicArmor": 5 + i, "physicsArmor": 8 + i, "dodge": 0.02,
               # A ranged enemy fires from the floor of its stop line (880): its left edge stands 475 from the
               # border there, inside its range.
               "atkRange": 80 if action in (1, 4) else 520,
               "skillId": js([dict({"skillId": sid},
                                   **({"params": [{"idx": k, "baseValue": v, "stepValue": 0}
                                                  for k, v in sorted(p.items())]} if p else {}))
                              for sid, p in eskills]) if eskills else "",
               "desc": name}
        if bullet:
            row["bulletId"] = bullet
        enemies.append(row)
    write("SD_Enemy.json", enemies)

    bullets = []
    for bid in range(30001, 30071):
        bullets.append({"id": bid, "bulletAniName": "bullet_%d" % (bid % 10 + 1), "hitAniName": "hit_%d" % (bid % 4 + 1),
                        "speed": 600 + 20 * (bid % 10), "isOBB": 1 if bid % 5 == 0 else 0,
                        "boxWidth": 30 + bid % 20, "boxHeight": 20})
    write("SD_Bullet.json", bullets)

    aoes = []
    for aid in range(40000, 40044):
        aoes.append({"id": aid, "aniResFile": "" if aid == 40000 else "aoe_%d" % (aid % 8 + 1),
                     "aniLayer": 1 + aid % 2, "hitAniName": "hit_%d" % (aid % 4 + 1),
                     "anchorX": 0.5, "anchorY": 0.5 if aid % 3 else 0.0})
    write("SD_Aoe.json", aoes)

    # Stage rewards: equipment drops, gold, experience, fragments.
    awards = []
    equip_ids = []
    for atk in (1, 2):
        for etype in range(1, 6):
            for rare in range(1, 6):
                equip_ids.append(60000 + atk * 1000 + etype * 10 + rare)
    for i, eq in enumerate(equip_ids[:10]):
        awards.append({"id": 1 + i, "itemType": EQUIP, "itemSubType": eq, "min": 1, "max": 1})
    awards.append({"id": 11, "itemType": CURRENCY, "itemSubType": GOLD, "min": 100, "max": 300})
    awards.append({"id": 12, "itemType": EXP, "itemSubType": 0, "min": 20, "max": 40})
    awards.append({"id": 13, "itemType": FRAG, "itemSubType": 10001, "min": 1, "max": 3})
    awards.append({"id": 14, "itemType": FRAG, "itemSubType": 10002, "min": 1, "max": 3})
    write("SD_StageReward.json", awards)

    # Waves: three per stage, numbered by stage.
    waves, stage_enemy_rows = [], []
    wave_counter = [0]

    def make_waves(base_id, count):
        ids = []
        for w in range(count):
            wid = base_id + w
            groups = wave_groups(wave_counter[0])
            wave_counter[0] += 1
            waves.append({"id": wid, "waveInterval": 8.0 + w, "tmxParam": js(groups)})
            ids.append(wid)
        return ids, groups

    def add_boss(wave_id, tmx, boss):
        wave = next(w for w in waves if w["id"] == wave_id)
        groups = json.loads(wave["tmxParam"])
        places = dict(groups[-1]["tmxParam"])
        places["3"] = boss
        groups.append({"tmxName": tmx, "tmxParam": places})
        wave["tmxParam"] = js(groups)

    def enemies_of(wave_ids):
        found = []
        for wave in waves:
            if wave["id"] in wave_ids:
                for g in json.loads(wave["tmxParam"]):
                    for e in g["tmxParam"].values():
                        for x in [e] + spawned_by(e):
                            if x not in found:
                                found.append(x)
        return found

    def enemy_group(group_id, wave_ids, level):
        for n, e in enumerate(enemies_of(wave_ids)):
            stage_enemy_rows.append({"id": group_id * 100 + n, "groupId": group_id, "enemyId": e,
                                     "enemyLv": level, "enemyHp": 300 + 60 * level, "enemyAtk": 30 + 6 * level,
                                     "enemyExp": 5 + level, "enemyCoin": 10 + 2 * level})

    def stage_rows(chapters, stages, type_):
        rows = []
        for ci, (cid, _, _) in enumerate(chapters):
            for s in stages:
                sid = cid * 10 + s
                wave_ids, _ = make_waves(sid * 10, 3)
                if (cid, s) in BOSS_STAGES:
                    add_boss(wave_ids[-1], *BOSS_STAGES[(cid, s)])
                level = ci * 5 + s + (10 if type_ == 2 else 0)
                enemy_group(sid, wave_ids, level)
                rows.append({"id": sid, "chapterId": cid, "stageId": s, "type": type_,
                             "name": "%d-%d" % (cid % 1000, s), "desc": "第%d章 第%d关" % (cid % 1000, s),
                             "dailyLimit": 0 if type_ == 1 else 3, "powerCost": 6 if type_ == 1 else 12,
                             "sceneFile": "level_%d" % (ci % 2 + 1), "enemyConfigId": sid,
                             "wave": js(wave_ids),
                             "reward": js([{"rewardId": 1 + (s + ci) % 10, "firstProb": 100, "secondProb": 30},
                                           {"rewardId": 11, "firstProb": 100, "secondProb": 100},
                                           {"rewardId": 13 + s % 2, "firstProb": 50, "secondProb": 20}])})
        return rows

    normal_stages = stage_rows(CHAPTERS_A, range(1, 6), 1)
    write("SD_StageB.json", stage_rows(CHAPTERS_B, range(1, 4), 2))

    dungeons = []
    for dtype in (1, 2):
        for diff in (1, 2, 3):
            did = dtype * 10 + diff
            wave_ids, _ = make_waves(900000 + did * 10, 2)
            enemy_group(900 + did, wave_ids, 5 + 10 * diff)
            dungeons.append({"id": did, "type": dtype, "difficult": diff,
                             "name": ("金币副本" if dtype == 1 else "经验副本") + ["", "·普通", "·困难", "·噩梦"][diff],
                             "desc": "每日可挑战", "sceneFile": "dungeon_%d" % dtype, "enemyConfigId": 900 + did,
                             "dailyLimit": 2, "powerCost": 10 * diff, "wave": js(wave_ids),
                             "reward": js([{"rewardId": 11 if dtype == 1 else 12, "firstProb": 100,
                                            "secondProb": 100}])})
    write("SD_StageDungeon.json", dungeons)
    # The first chapter runs to stage 8, the stage that opens the main menu's
    # shop, arena and tower. Its later stages come after everything above, so
    # the waves and enemy groups of the rows before keep their ids and content.
    normal_stages += stage_rows(CHAPTERS_A[:1], range(6, 9), 1)
    write("SD_StageA.json", sorted(normal_stages, key=lambda r: r["id"]))
    write("SD_StageWave.json", waves)
    write("SD_StageEnemyConfig.json", stage_enemy_rows)

    def chapter_rows(chapters, hard):
        return [{"id": cid, "name": name, "mapFile": mp, "rewardConditionA": "通关本章所有关卡",
                 "rewardConditionB": "" if hard else "本章所有关卡获得三星",
                 "reward": js(rewards((CURRENCY, DIAMOND, 50), (CURRENCY, GOLD, 2000)))}
                for cid, name, mp in chapters]

    write("SD_ChapterA.json", chapter_rows(CHAPTERS_A, False))
    write("SD_ChapterB.json", chapter_rows(CHAPTERS_B, True))

    # Equipment of every type and rarity, one for each attack type.
    type_names = {1: "剑", 2: "甲", 3: "靴", 4: "戒", 5: "圣物"}
    rare_names = {1: "普通", 2: "精良", 3: "稀有", 4: "史诗", 5: "传说"}
    props = {1: [(2, 30), (3, 30)], 2: [(4, 20), (1, 200)], 3: [(6, 0.02)], 4: [(7, 0.03), (8, 0.1)],
             5: [(5, 20), (1, 150)]}
    equips = []
    for eq in equip_ids:
        atk, etype, rare = eq // 1000 % 10, eq // 10 % 10, eq % 10
        plist = props[etype]
        if etype == 1:
            plist = [plist[atk - 1]]
        equips.append({"id": eq, "name": rare_names[rare] + ("魔" if atk == 2 else "") + type_names[etype],
                       "desc": "一件%s装备。" % rare_names[rare], "atkType": atk, "rare": rare, "type": etype,
                       "property": js([{"propType": p, "value": round(v * (1 + 0.5 * (rare - 1)), 4)}
                                       for p, v in plist])})
    write("SD_Equip.json", equips)

    # Enhancement: levels 0..29 reachable, then a need no item reaches.
    enhance = []
    for lv in range(31):
        row = {}
        for rare in range(1, 6):
            row["needExp%d" % rare] = 2000000000 if lv == 30 else 50 * (lv + 1) * rare
            row["expValue%d" % rare] = 10 * rare * (lv + 1)
            row["costCoin%d" % rare] = 100 * (lv + 1) * rare
        enhance.append(row)
    write("SD_EquipEnhance.json", enhance)

    hero_levels = []
    for lv in range(1, 91):
        row = {"lv": lv}
        for rare in range(1, 6):
            row["needExp%d" % rare] = 20 * lv * rare
            row["costCoin%d" % rare] = 50 * lv + 30 * lv * (rare - 1)
        hero_levels.append(row)
    write("SD_HeroLevelEnhance.json", hero_levels)

    write("SD_PlayerLevelConfig.json",
          [{"level": lv, "hp": 2000 + 150 * (lv - 1), "storyPowerMax": 60 + lv, "pvpPowerMax": 10 + lv // 10}
           for lv in range(1, 91)])

    gifts = [
        {"id": 1, "type": 1, "reward": js(rewards((CURRENCY, DIAMOND, 300), (HERO, 10003, 1), (CURRENCY, GOLD, 20000))),
         "restTime": 259200, "desc": "新手礼包"},
        {"id": 2, "type": 2, "reward": js(rewards((CURRENCY, DIAMOND, 800), (FRAG, 10005, 30), (EQUIP, 62015, 1))),
         "restTime": 604800, "desc": "进阶礼包"},
        {"id": 3, "type": 3, "reward": js(rewards((CURRENCY, DIAMOND, 100), (HERO, 10002, 1))),
         "restTime": 0, "desc": "首充奖励"},
    ]
    write("SD_Gift.json", gifts)

    pay = [
        (100001, 1, CURRENCY, DIAMOND, 60, 600, "60钻石"),
        (100002, 1, CURRENCY, DIAMOND, 300, 3000, "300钻石"),
        (100003, 1, CURRENCY, DIAMOND, 980, 9800, "980钻石"),
        (100004, 1, CURRENCY, DIAMOND, 1980, 19800, "1980钻石"),
        (100008, 1, POWER, 1, 120, 1200, "120体力"),
        (100005, 2, 0, 1, 1, 600, "新手礼包"),
        (100006, 2, 0, 2, 1, 3000, "进阶礼包"),
        (100007, 3, 0, 0, 30, 2500, "月卡"),
    ]
    write("SD_PayCode.json", [{"id": i, "payid_android": "qm.pay.%d" % i, "payid_ios": "qm.ios.%d" % i,
                               "shopId": shop, "itemType": it, "itemSubType": sub, "count": cnt, "price": price,
                               "desc": desc} for i, shop, it, sub, cnt, price, desc in pay])

    write("SD_GashProb.json", [{"id": 1, "itemSetGroupId": 1, "weight": 5},
                               {"id": 2, "itemSetGroupId": 2, "weight": 35},
                               {"id": 3, "itemSetGroupId": 3, "weight": 60}])
    item_sets = []
    for k in range(10):
        item_sets.append({"groupId": 1, "itemType": HERO, "itemSubType": 10001 + k, "num": 1, "weight": 10 - k // 2})
    for k in range(10):
        item_sets.append({"groupId": 2, "itemType": FRAG, "itemSubType": 10001 + k, "num": 5, "weight": 10})
    for k, eq in enumerate(equip_ids[:5]):
        item_sets.append({"groupId": 3, "itemType": EQUIP, "itemSubType": eq, "num": 1, "weight": 8})
    item_sets.append({"groupId": 3, "itemType": CURRENCY, "itemSubType": GOLD, "num": 5000, "weight": 30})
    write("SD_ItemSelectSet.json", item_sets)

    write("SD_SpecialItem.json", [{"id": 1, "name": "扫荡券", "desc": "可以直接扫荡已三星通关的关卡。"}])

    vip = []
    for lv in range(1, 11):
        vip.append({"level": lv, "pointLine": 60 * lv * lv,
                    "giftRewards": js(rewards((CURRENCY, DIAMOND, 50 * lv), (CURRENCY, GOLD, 10000 * lv))),
                    "desc": "{#FFD700|VIP%d特权}{hh}每日购买体力次数+%d{hh}扫荡券每日赠送%d张" % (lv, lv, lv * 2)})
    write("SD_VipConfig.json", vip)

    config = {
        "HeroMaxLevel": "90", "EquipMaxLevel": "30",
        "Restore_Story_Power": "5", "Restore_Pvp_Power": "30", "Restore_Tower_Power": "60",
        "PvpPowerCost": "1", "PvpContinueTime": "90", "MainSkillInitCd": "5",
        "EnergyRecover": "0.25", "EnergyRecoverAdd": "0.05", "DailyOneGashRefreshTime": "86400",
        "Gashpon_Gem_X1": "280", "Gashpon_Gem_X10": "2520", "HeroTransFragNum": "20",
        "XinShouGiftTimeOut": "259200", "JinJieGiftTimeOut": "604800", "ChangeNameCostGem": "100",
        "ShopRefreshCost_Travel": "20", "ShopRefreshCost_Pvp": "50",
        "Tower_Reset_Interval": "86400", "Tower_Reset_Cost": "50",
        "ShopRefreshTime": js([{"type": 1, "time": [32400, 43200, 64800, 75600]}, {"type": 2, "time": [0, 43200]}]),
        "BuyPower_Story_Config": js({"cost": 50, "power": 120}),
        "BuyPower_Pvp_Config": js({"cost": 50, "power": 5}),
        "UnlockHeroCost": js([10, 30, 80, 150, 300]),
        "BuyCoin_Config": js({"cost": 10, "coin": 10000}),
    }
    for star in range(1, 6):
        config["StarUpCost_%d" % star] = str([10, 20, 50, 100, 150][star - 1])
        config["StarUpCoinCost_%d" % star] = str([5000, 20000, 50000, 100000, 200000][star - 1])
    write("SD_GameConfig.json", [{"key": k, "value": v} for k, v in config.items()])

    # Tutorial: odd groups run, group 1 fires main skills at steps 7 and 9.
    guide_steps = {1: 10, 3: 4, 5: 8, 7: 3, 9: 3, 11: 3, 13: 6}
    guide = []
    for group, count in guide_steps.items():
        for step in range(1, count + 1):
            if group == 5 and step in (6, 7):
                continue
            if group == 13 and step in (4, 5):
                continue
            guide.append({"groupId": group, "step": step, "stepType": 2 if step < count else 1,
                          "isResumePoint": 1 if step == 1 or step == count // 2 + 1 else 0,
                          "posX": 200 + 80 * step, "posY": 360, "sizeX": 160, "sizeY": 120,
                          "handPosX": 230 + 80 * step, "handPosY": 330, "isShowTxt": 1 if step % 2 else 0,
                          "tipPosX": 640, "tipPosY": 560, "tipTxt": "第%d步：点击高亮处继续。" % step,
                          "delay": 0.5 if step == 1 else 0})
    write("SD_Guide.json", guide)

    quests = [
        (1, 1, "初出茅庐", "通关第1章第1关", {"type": 1, "args": [110001, 1]}, {"scene": "WorldMapScene", "args": [1, 110001, 1]}),
        (2, 1, "小有所成", "通关第1章全部关卡", {"type": 2, "args": [5]}, {"scene": "WorldMapScene", "args": [1, 110001, 5]}),
        (3, 1, "招兵买马", "拥有5名英雄", {"type": 3, "args": [5]}, {"scene": "GashponScene", "args": []}),
        (4, 1, "精益求精", "强化装备10次", {"type": 4, "args": [10]}, {"scene": "CardListScene", "args": [1, 0, 0]}),
        (5, 2, "每日征战", "完成3次关卡", {"type": 5, "args": [3]}, {"scene": "WorldMapScene", "args": [1, -1]}),
        (6, 2, "每日召唤", "召唤1次", {"type": 6, "args": [1]}, {"scene": "GashponScene", "args": []}),
        (7, 2, "副本挑战", "完成1次副本", {"type": 7, "args": [1]}, {"scene": "FBScene", "args": []}),
        (8, 2, "每日登录", "登录游戏", {"type": 1, "args": []}, None),
    ]
    write("SD_Quest.json", [{"id": qid, "type": qt, "name": name, "desc": desc, "target": js(target),
                             "priority": qid % 4, "reward": js(rewards((CURRENCY, GOLD, 1000 * qid), (EXP, 0, 50))),
                             "jumpTarget": js(jump) if jump else ""}
                            for qid, qt, name, desc, target, jump in quests])

    tower_heroes, floors = [], []
    for floor in range(1, 31):
        ids = []
        for n in range(3 if floor < 10 else 5):
            thid = floor * 10 + n
            k = (floor * 3 + n) % len(HERO_NAMES)
            tower_heroes.append({"id": thid, "heroId": 10001 + k, "level": 5 + 2 * floor, "star": 1 + floor // 8,
                                 "hp": 1200 + 150 * floor, "atk": 110 + 15 * floor, "pD": 15 + floor,
                                 "mD": 12 + floor, "crit": 0.05 + 0.002 * floor, "critValue": 1.5,
                                 "dodge": 0.03})
            ids.append(thid)
        floors.append({"id": floor, "battleArray": js(ids),
                       "rewards": js(rewards((CURRENCY, HONOR, 20 + 5 * floor), (CURRENCY, GOLD, 1000 * floor)))})
    write("SD_TowerLayer.json", floors)
    write("SD_TowerHero.json", tower_heroes)

    write("SD_PreLoad_Plist.json", [{"groupId": 1, "plistFile": "ui/common.plist", "pngFile": "ui/common.png"},
                                    {"groupId": 1, "plistFile": "ui/battle.plist", "pngFile": "ui/battle.png"}])
    write("SD_PreLoad_Spine.json", [{"groupId": 1, "jsonFile": "spine/role/%s.json" % s,
                                     "atlasFile": "spine/role/%s.atlas" % s, "pngFile": "spine/role/%s.png" % s}
                                    for s in HERO_SKELETONS[:4]])
    write("SD_PreLoad_Sound.json", [{"groupId": 1, "type": 1, "file": "sound/music/backgound.mp3"},
                                    {"groupId": 1, "type": 1, "file": "sound/music/battle.mp3"}] +
          [{"groupId": 1, "type": 2, "file": "sound/sound/%s.mp3" % n} for _, n in SOUNDS[:5]])

    write("SD_ForbiddenWord.json", [{"ForbiddenWord": w} for w in ["管理员", "客服", "GM", "官方", "admin"]])

    tips = [
        "主动技能需要消耗能量，能量会随时间自动恢复。",
        "开启自动战斗后，英雄会自动释放主动技能。",
        "强化装备可以大幅提升英雄的战斗力。",
        "每日副本可以获得大量金币和经验。",
        "爬塔的层数越高，奖励越丰厚。",
        "竞技场每天都会根据排名发放荣耀币。",
        "远程英雄站在后排更加安全。",
        "合理搭配近战与远程英雄，才能守住防线。",
        "VIP等级越高，每日可领取的奖励越多。",
        "困难关卡需要通关对应的普通章节才能开启。",
    ]
    with open(os.path.join(OUT, "Tips.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(tips) + "\n")


if __name__ == "__main__":
    main()
