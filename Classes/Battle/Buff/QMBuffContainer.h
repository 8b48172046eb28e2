#pragma once
// A unit's buffs: refuses kinds the unit is immune to, refreshes an identical running buff
// instead of stacking a second one, starts and ends buffs, keeps the HP bar's buff icons
// and plays one pop-up animation per attribute change, at least 0.4 s apart.
//
// A child of its unit; the buffs are its children. Removing buffs while a buff's own
// update runs is safe (each removal works on the list as it stands).

#include <deque>
#include <vector>

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Unit/StateBuffType.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class QMBaseBuff;
class QMUnit;

class QMBuffContainer : public engine::Node {
public:
    static constexpr float kPopUpSpacing = 0.4f;

    QMBuffContainer();
    ~QMBuffContainer() override;
    static QMBuffContainer* create(QMUnit* owner);
    using Node::init;
    bool init(QMUnit* owner);

    void addBuff(QMBaseBuff* buff);
    void removeBuff(QMBaseBuff* buff);
    // Every buff of that caster and id (an aura's end).
    void removeBuff(QMUnit* caster, int id);
    void removeAllBuff();
    void pauseBuff();
    void resumeBuff();
    void onDead();
    void onHurt();

    // Icon type of a property change: Armor 1/2, MagicResist 3/4, Attack 5/6 (lower/raise);
    // -1 for attributes without an icon.
    static int getPropBuffIconType(StateBuffType type, float rate);
    // The pop-up animation of an icon type ("buff_17" ...), empty for none.
    static const char* popUpAnimation(int iconType);

    void update(float dt) override;

    std::vector<QMBaseBuff*> getBuffs() const;
    const std::deque<int>& getPopUpQueue() const { return m_popUps; }

private:
    float m_popUpTimer = 0.0f;
    std::deque<int> m_popUps;
    std::vector<engine::RefPtr<QMBaseBuff>> m_buffs;
    QMHandle<QMUnit> m_owner;

    void changeIcons(QMBaseBuff* buff, bool add);
};
