#pragma once
// The payload records of the local events (LocalEvent.h). The raiser builds
// one on its stack and passes its address; it lives only during the notify
// call. Positions are battlefield coordinates in design units.

#include <string>

class QMAoeConfig;
class QMBaseBuff;
class QMBaseEnemy;
class QMBulletConfig;
class QMUnit;

// EVENT_HALO_SKILL_START: every unit of that kind and camp adds a clone of buff.
struct HaloStartPayload {
    int unitType; // UnitType
    int camp; // UnitCamp
    bool unused;
    QMBaseBuff* buff;
};

// EVENT_HALO_SKILL_END: every unit drops the buffs of that caster and skill.
struct HaloEndPayload {
    QMUnit* owner;
    int skillId;
};

// EVENT_UNIT_KILLED. killer is null when the victim blew itself up.
struct UnitKilledPayload {
    QMUnit* killer;
    QMUnit* victim;
};

// EVENT_ENEMY_BE_HURT
struct EnemyHurtPayload {
    int damage;
    QMUnit* attacker;
};

// EVENT_ENEMY_SET_AS_BOSS
struct BossPayload {
    int enemyId;
    int maxHp;
    int level;
};

// EVENT_CREATE_ENEMY. The battle scene creates the enemy before notify
// returns and writes it into result, which the raiser leaves null.
struct CreateEnemyPayload {
    int enemyId;
    bool isBoss;
    float x;
    float y;
    QMBaseEnemy* result;
};

// EVENT_CREATE_BULLET: the start point.
struct CreateBulletPayload {
    QMBulletConfig* config;
    float x;
    float y;
};

// EVENT_CREATE_AOE: where the area is placed.
struct CreateAoePayload {
    QMAoeConfig* config;
    float x;
    float y;
};

// EVENT_CREATE_NUMS
struct FloatingNumberPayload {
    int numType; // 1 damage, 2 healing
    int style; // damage: 0 normal, 1 critical, 2 dodged; healing: 0
    float x;
    float y;
    int amount;
};

// EVENT_CREATE_HIT_EFFECT
struct HitEffectPayload {
    std::string aniName;
    float x;
    float y;
};

// EVENT_CREATE_DROPS
struct CoinDropPayload {
    int mainType; // RewardMainType; only currency is shown
    int subType;
    int unused;
    float x;
    float y;
};

// EVENT_RESUME_GUIDE
struct ResumeGuidePayload {
    int groupId;
    int stepIncrement;
};

// EVENT_DEBUG_CHANGE_LINE
struct DebugLinePayload {
    int line; // 1 or 2
    int x;
};
