#pragma once
// The bullet family: a cast base (main or sub skill) whose Fire sends the
// bullets described by data (QMSkillBulletDesc). Main skills aim with the
// cast's point and angle, sub skills with the AI point.

#include "Classes/Battle/Skill/Family/QMSkillBulletDesc.h"
#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/Family/QMSkillSelection.h"

#include <type_traits>

template <class Base>
class QMBulletSkill : public Base {
public:
    struct Descriptor {
        QMSkillBulletDesc bullet;
        QMSkillSelection selection = {};
    };

    void Fire() override {
        QMBulletAimInput aim;
        const QMBulletAim how = descriptor_->bullet.aim;
        if constexpr (std::is_base_of_v<QMLuaMainSkill, Base>) {
            aim.castPoint = this->getTargetPos();
            aim.castAngle = this->getAngle();
        } else {
            if (how == QMBulletAim::AiPoint) aim.aiPoint = this->aiPoint();
        }
        QMSkillEffects::fireBullets(*this, descriptor_->bullet, aim);
    }

protected:
    bool initBullet(int id, QMUnit* owner, const Descriptor& descriptor) {
        if (!Base::init(id, owner)) return false;
        descriptor_ = &descriptor;
        descriptor.selection.applyTo(*this);
        return true;
    }

    const Descriptor* descriptor_ = nullptr;
};
