#pragma once
// One place of the team formation in the preparation menus: a 126 x 109 cell
// with the grid animation ("spine/ui/heroGrid") and a lock text above its
// centre. States: 1 normal, 2 locked (shows how many levels are missing
// through its lock text), 3 empty (looping), 4 highlighted (a hero hovers).
// The drop area is the cell; the touch area reaches 35 points higher, over
// the head of the hero standing in it.

#include "engine/scene/Node.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
} // namespace engine

enum HeroSlotState : int {
    SLOT_NORMAL = 1,
    SLOT_LOCKED = 2,
    SLOT_EMPTY = 3,
    SLOT_HIGHLIGHTED = 4,
};

class QMPrepareHeroSlot : public engine::Node {
public:
    static constexpr float kWidth = 126.0f;
    static constexpr float kHeight = 109.0f;
    static constexpr float kTouchExtra = 35.0f;
    static constexpr float kUnlockDelay = 0.6f;

    static QMPrepareHeroSlot* create();
    bool init() override;

    void setState(int state);
    int getState() const { return m_state; }
    bool isEnable() const { return m_state != SLOT_LOCKED; }
    void setLockTxt(int level);
    bool putAreaContainPoint(const engine::Vec2& point) const;
    bool touchAreaContainPoint(const engine::Vec2& point) const;
    void playUnlockAni();

    engine::SkeletonAnimation* getGridAnimation() const { return m_grid; }
    engine::Sprite* getLockText() const { return m_lockText; }

private:
    int m_state = 0;
    engine::SkeletonAnimation* m_grid = nullptr; // child; null when the skeleton is missing
    engine::Sprite* m_lockText = nullptr; // child
};
