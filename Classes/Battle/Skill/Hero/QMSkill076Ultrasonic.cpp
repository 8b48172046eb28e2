/*
 * Sets up a main skill that fires one unlocked bullet along the cast angle, then sizes its aiming
 * indicator from the bullet table.
 */
#include "Classes/Battle/Skill/Hero/QMSkill076Ultrasonic.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Data/QMDataManager.h"

namespace {
const QMBulletSkill<QMLuaMainSkill>::Descriptor kSkill{
    QMSkillBulletDesc{.bulletId = 30047, .shape = QMBulletShape::Unlock, .aim = QMBulletAim::CastAngle}};

const QMSkillFactory kFactory(QMSkill076Ultrasonic::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill076Ultrasonic::create(owner); });
} // namespace

QMSkill076Ultrasonic* QMSkill076Ultrasonic::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill076Ultrasonic>(
        [owner](QMSkill076Ultrasonic* skill) { return skill->init(owner); });
}

bool QMSkill076Ultrasonic::init(QMUnit* owner) {
    // The selection is set only after the base has initialised, so the directional one below has
    // the last word.
    if (!initBullet(kId, owner, kSkill)) return false;
    const QMBulletInfo* bullets = QMDataManager::getInstance()->m_BulletInfo.get();
    // A missing table or row gives the indicator a height of 0 and does not fail init.
    const Bullet_Info* row = bullets != nullptr ? bullets->getInfoById(30003) : nullptr;
    setSelection(kSelectDirection, engine::Size(800.0f, row != nullptr ? static_cast<float>(row->boxHeight) : 0.0f));
    return true;
}
