#pragma once
// The area family: a cast base (main or sub skill) whose Fire places one or
// more area effects described by data. Main skills aim with the cast's target
// point; sub skills with the AI point (the last one found when there is none
// now). Prepared buffs are built once by initBuff in init, from the level-1
// values: a hero's later skill level moves the damage, never them. An enemy
// skill gets its values from the enemy row after init, so its descriptor asks
// for the prepared buffs to be built again from what the row set.
//
//   const QMAreaSkill<QMLuaSubSkill>::Descriptor kSpec{{area}};
//   bool QMSkill012Judgement::init(QMUnit* owner) { return initArea(90012, owner, kSpec); }

#include "Classes/Battle/Skill/Family/QMSkillAreaDesc.h"
#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/Family/QMSkillSelection.h"

#include <vector>

template <class Base>
class QMAreaSkill : public Base {
public:
    struct Descriptor {
        std::vector<QMSkillAreaDesc> areas;
        QMSkillSelection selection = {};
        bool preparedFollowsValues = false;
    };

    void Fire() override {
        for (size_t i = 0; i < descriptor_->areas.size(); ++i) {
            const QMSkillAreaDesc& area = descriptor_->areas[i];
            const engine::Vec2 at = QMSkillEffects::place(*this, area, aimPoint(area.place));
            QMSkillEffects::placeArea(*this, area, at, area.prepared ? &prepared_[i] : nullptr);
        }
    }

    const Descriptor& descriptor() const { return *descriptor_; }

protected:
    bool initArea(int id, QMUnit* owner, const Descriptor& descriptor) {
        if (!Base::init(id, owner)) return false;
        descriptor_ = &descriptor;
        descriptor.selection.applyTo(*this);
        initBuff();
        return true;
    }

    void onValuesChanged() override {
        if (descriptor_ != nullptr && descriptor_->preparedFollowsValues) initBuff();
    }

    void initBuff() {
        prepared_.clear();
        for (const QMSkillAreaDesc& area : descriptor_->areas)
            prepared_.push_back(area.prepared ? QMSkillBuffDesc::buildAll(area.buffs, *this)
                                              : std::vector<QMBuffConfig>{});
    }

    engine::Vec2 aimPoint(QMSkillPlace place) {
        if (place != QMSkillPlace::CastPoint && place != QMSkillPlace::AiPoint) return engine::Vec2();
        return QMSkillSelection::aimPoint(*this);
    }

    const Descriptor* descriptor_ = nullptr;
    std::vector<std::vector<QMBuffConfig>> prepared_;
};
