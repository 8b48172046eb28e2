#pragma once
// Throws three cards per cast, one per skeleton event: bullets 30038, 30037 and
// 30036 at the aim + 3, the aim and the aim - 3 degrees, each slowing (sv3 s,
// rate sv2). The aim is taken at the first card; the cooldown restarts after
// the third, and a fourth event starts a fresh three with a fresh aim.

#include "Classes/Battle/Skill/QMLuaSubSkill.h"

class QMSkill062PowerCard : public QMLuaSubSkill {
public:
    static constexpr int kId = 90062;

    static QMSkill062PowerCard* create(QMUnit* owner);
    using QMLuaSubSkill::init;
    bool init(QMUnit* owner);
    void onCast() override;
    void Fire() override;

    int getCardCounter() const { return cards_; }
    float getAimAngle() const { return aim_; }

private:
    void onCardEvent();

    int cards_ = 0;
    float aim_ = 0.0f;
};
