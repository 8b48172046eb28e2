#pragma once
// Bullets a skill fires, as its descriptor names them.
//
// Aim: Lock bullets follow a unit (the AI's small-skill or plain target); the
// others fly at an angle: to the sub skill's AI point, to the cast's angle, to
// a target unit (its position or body centre, or straight right without one
// when `fireWithoutTarget`), or forward for the owner's camp (0 for the player,
// 180 for the opponent). NoHit bullets fly to the AI point or the cast's point.
// One bullet per entry of angleOffsets (degrees added to the aim, in order).
//
// Start: the owner's fire position, the aimed point itself, or the left edge of
// the enemy area at half its height. A bullet may carry an instant area that is
// placed where it hits (onHit) or where it dies (onDead), with a copy of the
// skill's record taken when it was fired.

#include "Classes/Battle/Skill/Family/QMSkillAreaDesc.h"

#include <optional>
#include <vector>

enum class QMBulletShape { Lock, Unlock, NoHit };
enum class QMBulletAim {
    SmallTarget,
    AiTarget,
    AiPoint,
    CastAngle,
    CastPoint,
    TargetPosition,
    TargetBody,
    CampForward
};
enum class QMBulletStart { FirePos, AimPoint, FieldLeftMiddle };

struct QMSkillBulletDesc {
    int bulletId = 0;
    QMBulletShape shape = QMBulletShape::Unlock;
    QMBulletAim aim = QMBulletAim::AiPoint;
    int hitLimit = -1;
    std::vector<float> angleOffsets{0.0f};
    bool truncateAngle = false;
    bool fireWithoutTarget = false;
    QMBulletStart start = QMBulletStart::FirePos;
    QMSkillDamage damage;
    std::vector<QMSkillBuffDesc> buffs;
    float scale = 1.0f;
    // Only aoeId, width, height and (for the record) damage are read.
    std::optional<QMSkillAreaDesc> onHitArea;
    std::optional<QMSkillAreaDesc> onDeadArea;
};
