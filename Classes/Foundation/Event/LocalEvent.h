#pragma once
// The local events of the hub. The ids are fixed and have gaps (2, 5, 11 to
// 14, 16, 26, 32 and 43 are unused). The comment names the payload the pointer
// argument points to (records in LocalEventPayloads.h); "none" means null or a
// value nobody reads.

enum LocalEvent : int {
    EVENT_HERO_MAIN_SKILL_START = 0, // QMUnit*: the casting hero
    EVENT_HERO_MAIN_SKILL_FIRE = 1, // QMUnit*: the hero whose main skill fired
    EVENT_HALO_SKILL_START = 3, // HaloStartPayload
    EVENT_HALO_SKILL_END = 4, // HaloEndPayload
    EVENT_UNIT_KILLED = 6, // UnitKilledPayload
    EVENT_ENEMY_BE_HURT = 7, // EnemyHurtPayload
    EVENT_BOSS_BE_HURT = 8, // int: damage
    EVENT_ENEMY_SET_AS_BOSS = 9, // BossPayload
    EVENT_ACTIVE_MAIN_SKILL = 10, // none
    EVENT_SHAKE_SCREEN = 15, // none; nothing raises it
    EVENT_OPEN_SETTING_DIALOG = 17, // none
    EVENT_CLOSE_SETTING_DIALOG = 18, // none
    EVENT_CREATE_ENEMY = 19, // CreateEnemyPayload; the observer fills its result
    EVENT_CREATE_BULLET = 20, // CreateBulletPayload
    EVENT_CREATE_AOE = 21, // CreateAoePayload
    EVENT_CREATE_NUMS = 22, // FloatingNumberPayload
    EVENT_CREATE_HIT_EFFECT = 23, // HitEffectPayload
    EVENT_CREATE_DROPS = 24, // CoinDropPayload; nothing raises it
    EVENT_NEW_WAVE_START = 25, // bool: a boss wave
    EVENT_GAME_PAUSE = 27, // none
    EVENT_GAME_RESUME = 28, // none
    EVENT_INFO_CHANGE = 29, // none
    EVENT_SHOW_GUIDE = 30, // int: guide trigger (group id), 0 resumes
    EVENT_RESUME_GUIDE = 31, // ResumeGuidePayload
    EVENT_PLAY_SOUND = 33, // int: sound id of the sound table
    EVENT_PLAY_MUSIC = 34, // int: 1 menu, 2 battle, 3 win, 4 lose
    EVENT_STOP_MUSIC = 35, // none; nothing raises it
    EVENT_STOP_EFFECT = 36, // none; nothing raises it
    EVENT_ENABLE_MUSIC = 37, // none
    EVENT_DISABLE_MUSIC = 38, // none
    EVENT_ENABLE_SOUND = 39, // none
    EVENT_DISABLE_SOUND = 40, // none
    EVENT_PAY_RESULT = 41, // int: pay code id (shopId) of the delivered order
    EVENT_PAY_FAILED = 42, // none
    EVENT_LOGIN_FAILED = 44, // none
    EVENT_LOCAL_POWER_CHANGED = 45, // none
    EVENT_DEBUG_CHANGE_LINE = 46, // DebugLinePayload; nothing raises it
    EVENT_SERVER_SELECT = 47, // int: the chosen server id
};
