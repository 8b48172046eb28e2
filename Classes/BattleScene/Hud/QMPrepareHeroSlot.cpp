/*
 * Drives one formation cell from a single state number: setState picks the grid animation and
 * shows or hides the lock text, and the unlock animation ends in setState as well. The hit tests
 * use the bounding box, so they expect points in the parent's space. A missing skeleton is
 * tolerated; the cell then works with its lock text alone.
 */
#include "Classes/BattleScene/Hud/QMPrepareHeroSlot.h"

#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <string>

namespace {

// Numbers below 1 are raised to 1: a limit of 6 gives 6 - 6 = 0 in init and still names
// txt_grid_lock_1.png.
std::string lockFrame(int level) { return "txt_grid_lock_" + std::to_string(std::max(level, 1)) + ".png"; }

} // namespace

QMPrepareHeroSlot* QMPrepareHeroSlot::create() { return engine::makeAutoreleased<QMPrepareHeroSlot>(); }

bool QMPrepareHeroSlot::init() {
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(engine::Size(kWidth, kHeight));
    const engine::Vec2 centre(kWidth * 0.5f, kHeight * 0.5f);

    const PlayerNetData* player = PlayerNetData::getInstance();
    const int level = player->m_BaseInfo ? player->m_BaseInfo->level() : 1;
    m_lockText = engine::Sprite::create();
    m_lockText->setSpriteFrame(lockFrame(6 - QMUpgradeFunc::calPlayerLimit(level)));
    m_lockText->setPosition(centre + engine::Vec2(0.0f, 18.0f));
    // Order 1 keeps the text above the grid, which is added later at the default order.
    addChild(m_lockText, 1);

    m_grid = SkeletonManager::getInstance()->createAnimation("spine/ui/heroGrid.json", "spine/ui/heroGrid.atlas");
    if (m_grid != nullptr) {
        m_grid->setPosition(centre);
        addChild(m_grid);
    }
    return true;
}

void QMPrepareHeroSlot::setState(int state) {
    m_state = state;
    const char* animation = nullptr;
    bool loop = false;
    switch (state) {
        case SLOT_NORMAL: animation = "normal"; break;
        case SLOT_LOCKED: animation = "lock"; break;
        case SLOT_EMPTY:
            animation = "empty";
            loop = true;
            break;
        case SLOT_HIGHLIGHTED: animation = "light"; break;
        default: return;
    }
    // Restarts the animation even for the state already held, so frequent callers compare getState
    // first.
    if (m_grid != nullptr) m_grid->setAnimation(0, animation, loop);
    m_lockText->setVisible(state == SLOT_LOCKED);
}

void QMPrepareHeroSlot::setLockTxt(int level) { m_lockText->setSpriteFrame(lockFrame(level)); }

bool QMPrepareHeroSlot::putAreaContainPoint(const engine::Vec2& point) const {
    return getBoundingBox().containsPoint(point);
}

bool QMPrepareHeroSlot::touchAreaContainPoint(const engine::Vec2& point) const {
    engine::Rect area = getBoundingBox();
    // Growing the height moves the top edge only: 109 + 35 = 144 points from the cell's foot.
    area.size.height += kTouchExtra;
    return area.containsPoint(point);
}

void QMPrepareHeroSlot::playUnlockAni() {
    scheduleOnce(
        [this](float) {
            m_lockText->setVisible(false);
            // Without a skeleton no completion callback can come, so the state changes at once.
            if (m_grid == nullptr) {
                setState(SLOT_EMPTY);
                return;
            }
            engine::TrackEntry* entry = m_grid->setAnimation(0, "unlock", false);
            // m_state keeps its old value until this callback, so a locked cell stays disabled
            // while the animation runs.
            m_grid->setTrackCompleteListener(entry, [this](engine::TrackEntry*) { setState(SLOT_EMPTY); });
        },
        kUnlockDelay, "delay");
}
