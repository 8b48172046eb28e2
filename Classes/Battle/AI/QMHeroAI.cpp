/*
 * Chooses whom a hero attacks and where its skills are aimed. In PvE, enemies are filtered by
 * their x position against the enemy area's left border and the nearest is taken; in the other
 * modes the heroes of the other camps are the targets. getTarget, getEnemyByMainSkill and
 * getEnemyBySmallSkill share m_target, so the choice of one can be kept by the next. While the
 * node is in the scene, a kill event clears that target.
 */
#include "Classes/Battle/AI/QMHeroAI.h"

#include <cmath>
#include <limits>

#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"

std::array<engine::Rect, 12> QMHeroAI::mPVERects{};

namespace {
constexpr float L = Constant::ENEMY_AREA_LEFT;
constexpr float B = Constant::ENEMY_AREA_BOTTOM;
constexpr float kAreaWidth = Constant::ENEMY_AREA_WIDTH;

bool isPve() { return QMGameState::getInstance()->mode == GameMode::Pve; }

// A unit without a body collider gets an empty box at the origin, which lies left of the enemy
// area and so fails the x tests below.
engine::Rect boxOf(const QMUnit* unit) {
    const QMCollider* body = unit->getBodyCollider();
    return body ? body->getBoundingRect() : engine::Rect();
}

float minXOf(const QMUnit* unit) { return boxOf(unit).getMinX(); }

// The candidate nearest to `from` (node positions; the first found wins a tie).
QMUnit* nearest(const std::vector<QMUnit*>& candidates, const engine::Vec2& from) {
    QMUnit* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (QMUnit* unit : candidates) {
        const float d = from.distanceSquared(unit->getPosition());
        if (d < bestDistance) {
            bestDistance = d;
            best = unit;
        }
    }
    return best;
}

engine::Vec2 meanPosition(const std::vector<QMUnit*>& units) {
    // Keeps the division below from running with a count of zero; callers get the origin instead.
    if (units.empty()) return engine::Vec2();
    engine::Vec2 sum;
    for (const QMUnit* unit : units) sum = sum + unit->getPosition();
    return engine::Vec2(sum.x / static_cast<float>(units.size()), sum.y / static_cast<float>(units.size()));
}

// A unit that is not a QMBaseHero counts as slot 0, so it falls in the back row and the first
// column.
int slotOf(const QMUnit* unit) {
    const auto* hero = dynamic_cast<const QMBaseHero*>(unit);
    return hero ? hero->getSlot() : 0;
}

// Attackable heroes of the other camps, front row (slots 3..5) and back row (0..2).
void otherSide(const QMUnit* owner, std::vector<QMUnit*>& front, std::vector<QMUnit*>& back) {
    for (QMUnit* unit : QMGameState::getInstance()->liveHeroes()) {
        if (unit->getCamp() == owner->getCamp() || !unit->ifBeAttackAble()) continue;
        (slotOf(unit) >= 3 ? front : back).push_back(unit);
    }
}
} // namespace

QMHeroAI::~QMHeroAI() {
    // Covers a node destroyed while still registered; after onExit the flag is false and nothing
    // is removed twice.
    if (m_observing) ObserverCenter::getInstance()->removeObserver(this, EVENT_UNIT_KILLED);
}

bool QMHeroAI::init() {
    if (!QMAI::init()) return false;
    // The cells are shared by all hero AIs and filled once: the first cell's origin differs from
    // the area's corner only until then.
    if (mPVERects[0].origin != engine::Vec2(L, B)) {
        // Cell sizes are cut to whole numbers. An area 920 wide gives columns of 230; a height
        // that does not divide by 3 leaves a thin strip at the top outside the cells.
        const float w = static_cast<float>(static_cast<int>(kAreaWidth * 0.25f));
        const float h = static_cast<float>(static_cast<int>(Constant::ENEMY_AREA_HEIGHT / 3.0f));
        // The remainder gives the column and the quotient the row: cell 5 is column 1 of row 1, so
        // its left edge is 360 + 230 = 590.
        for (int i = 0; i < 12; ++i)
            mPVERects[static_cast<size_t>(i)] =
                engine::Rect(L + w * static_cast<float>(i % 4), B + h * static_cast<float>(i / 4), w, h);
    }
    return true;
}

void QMHeroAI::onEnter() {
    QMAI::onEnter();
    // Entering the scene again without an exit must not register a second observer.
    if (m_observing) return;
    m_observing = true;
    ObserverCenter::getInstance()->addObserver(this, &QMHeroAI::onUnitKilled, EVENT_UNIT_KILLED);
}

void QMHeroAI::onExit() {
    if (m_observing) {
        m_observing = false;
        ObserverCenter::getInstance()->removeObserver(this, EVENT_UNIT_KILLED);
    }
    QMAI::onExit();
}

void QMHeroAI::onUnitKilled(int, void* data) {
    const auto* killed = static_cast<const UnitKilledPayload*>(data);
    // The event reports any unit's death, so the victim is compared with this hero's own target
    // before the target is dropped.
    if (killed != nullptr && killed->victim != nullptr && m_target.get() == killed->victim) m_target.reset();
}

namespace {
struct Reach {
    float min = 0.0f;
    float max = 0.0f;
};

// Both limits are cut to whole numbers, so a range of 299.9 counts as 299.
Reach reachOf(const QMUnit* owner) {
    const QMUnitState* state = owner->getState();
    return {static_cast<float>(static_cast<int>(state->GetValue(StateType::AttackRangeMin))),
            static_cast<float>(static_cast<int>(state->GetValue(StateType::AttackRange)))};
}

// The body has to overlap the band between the two limits; touching its edge is not enough. With
// limits 0 and 300 the band is 360 to 660: a box from 640 to 700 is in reach, one starting at 660
// is not.
bool inReach(const QMUnit* enemy, const Reach& reach) {
    if (!enemy->ifBeAttackAble()) return false;
    const engine::Rect box = boxOf(enemy);
    return box.getMaxX() > L + reach.min && box.getMinX() < L + reach.max;
}

// Stricter than inReach at the left end, because only the left edge counts. A box from 340 to 400
// overlaps a band starting at 360, yet its left edge of 340 lies outside, so it fails here.
bool minXBetween(const QMUnit* enemy, float low, float high) {
    if (!enemy->ifBeAttackAble()) return false;
    const float x = minXOf(enemy);
    return low < x && x < high;
}
} // namespace

// Counts the enemies whose boxes overlap each cell, so a wide enemy can count in several cells at
// once. The result is the list of enemies, not the cell, and it is empty when no enemy passes.
template <class Filter>
std::vector<QMUnit*> QMHeroAI::busiestCell(Filter filter) const {
    const std::vector<QMUnit*> enemies = QMGameState::getInstance()->liveEnemies();
    std::vector<QMUnit*> best;
    for (const engine::Rect& cell : mPVERects) {
        std::vector<QMUnit*> inCell;
        for (QMUnit* enemy : enemies)
            if (enemy->ifBeAttackAble() && filter(enemy) && boxOf(enemy).intersectsRect(cell)) inCell.push_back(enemy);
        // A later cell wins a tie.
        if (!inCell.empty() && inCell.size() >= best.size()) best = std::move(inCell);
    }
    return best;
}

bool QMHeroAI::isHaveTarget() {
    QMUnit* owner = m_unit.get();
    if (owner == nullptr) return false;
    if (!isPve()) {
        std::vector<QMUnit*> front, back;
        otherSide(owner, front, back);
        return !front.empty() || !back.empty();
    }
    const Reach reach = reachOf(owner);
    bool any = false;
    QMGameState::forEachLive(QMGameState::getInstance()->enemies,
                             [&](QMUnit* enemy) { any = any || inReach(enemy, reach); });
    return any;
}

QMUnit* QMHeroAI::getTarget() {
    QMUnit* owner = m_unit.get();
    if (owner == nullptr) return nullptr;
    if (!isPve()) {
        std::vector<QMUnit*> front, back;
        otherSide(owner, front, back);
        // The back row is considered only when the front row has nobody attackable.
        const std::vector<QMUnit*>& pool = front.empty() ? back : front;
        QMUnit* best = nullptr;
        int bestGap = std::numeric_limits<int>::max();
        for (QMUnit* unit : pool) {
            // Slots with the same remainder by 3 share a column, and the smallest column gap wins.
            // For an owner in slot 1, an enemy in slot 3 has gap 1 and one in slot 4 has gap 0, so
            // slot 4 is chosen; on a tie the first in the list stays.
            const int gap = std::abs(slotOf(unit) % 3 - slotOf(owner) % 3);
            if (gap < bestGap) {
                bestGap = gap;
                best = unit;
            }
        }
        // In this mode the target is chosen afresh on each call; the stored one is not consulted,
        // only replaced for the skill methods.
        m_target = best;
        return best;
    }
    const Reach reach = reachOf(owner);
    // A target still in reach is kept even when another enemy has come nearer, so the hero does
    // not switch between enemies.
    if (QMUnit* current = m_target.get(); current && inReach(current, reach)) return current;
    std::vector<QMUnit*> candidates;
    for (QMUnit* enemy : QMGameState::getInstance()->liveEnemies())
        if (inReach(enemy, reach)) candidates.push_back(enemy);
    QMUnit* best = nearest(candidates, owner->getPosition());
    m_target = best;
    return best;
}

QMUnit* QMHeroAI::getEnemyByMainSkill() {
    QMUnit* owner = m_unit.get();
    if (owner == nullptr) return nullptr;
    if (!isPve()) return getEnemyBySmallSkill();
    // The main skill looks across the whole width of the enemy area, not the hero's own range: a
    // left edge between 360 and 1280 qualifies.
    if (QMUnit* current = m_target.get(); current && minXBetween(current, L, L + kAreaWidth)) return current;
    std::vector<QMUnit*> candidates;
    for (QMUnit* enemy : QMGameState::getInstance()->liveEnemies())
        if (minXBetween(enemy, L, L + kAreaWidth)) candidates.push_back(enemy);
    // Without candidates nearest returns null, which also clears the stored target.
    m_target = nearest(candidates, owner->getPosition());
    return m_target.get();
}

QMUnit* QMHeroAI::getEnemyBySmallSkill() {
    QMUnit* owner = m_unit.get();
    if (owner == nullptr) return nullptr;
    if (!isPve()) {
        // Keeps whatever target is stored while it is attackable, including one that getTarget
        // picked by column. Otherwise the first hero of the front row is taken, then of the back
        // row, with no regard to columns.
        if (QMUnit* current = m_target.get(); current && current->ifBeAttackAble()) return current;
        std::vector<QMUnit*> front, back;
        otherSide(owner, front, back);
        m_target = !front.empty() ? front.front() : (!back.empty() ? back.front() : nullptr);
        return m_target.get();
    }
    const Reach reach = reachOf(owner);
    if (QMUnit* current = m_target.get(); current && minXBetween(current, L + reach.min, L + reach.max)) return current;
    std::vector<QMUnit*> candidates;
    for (QMUnit* enemy : QMGameState::getInstance()->liveEnemies())
        if (minXBetween(enemy, L + reach.min, L + reach.max)) candidates.push_back(enemy);
    m_target = nearest(candidates, owner->getPosition());
    return m_target.get();
}

engine::Vec2 QMHeroAI::getPosByMainSkill() {
    QMUnit* owner = m_unit.get();
    if (owner == nullptr) return engine::Vec2();
    if (!isPve()) {
        // The two camps aim at fixed points that mirror each other: the same height, with x
        // measured from the right edge for the player and from the left edge for the opponent.
        if (owner->getCamp() == UnitCamp::Player)
            return engine::Vec2(Constant::WIN_WIDTH -
                                    (Constant::HERO_PVP_SPACE_W * 0.5f + Constant::HERO_PVP_START_POSX),
                                Constant::HERO_PVP_START_POSY - Constant::HERO_PVP_SPACE_H);
        if (owner->getCamp() == UnitCamp::Opponent)
            return engine::Vec2(Constant::HERO_PVP_START_POSX + Constant::HERO_PVP_SPACE_W * 0.5f,
                                Constant::HERO_PVP_START_POSY - Constant::HERO_PVP_SPACE_H);
        // An owner of another camp aims at the middle of all living heroes outside its camp,
        // attackable or not.
        std::vector<QMUnit*> others;
        for (QMUnit* unit : QMGameState::getInstance()->liveHeroes())
            if (unit->getCamp() != owner->getCamp()) others.push_back(unit);
        return meanPosition(others);
    }
    const std::vector<QMUnit*> best = busiestCell([](const QMUnit*) { return true; });
    // The aim is the mean position of the enemies in the busiest cell, not the cell's centre. The
    // fixed point serves when no attackable enemy overlaps a cell.
    return best.empty() ? engine::Vec2(600.0f, 400.0f) : meanPosition(best);
}

engine::Vec2 QMHeroAI::getPosBySmallSkill() {
    QMUnit* owner = m_unit.get();
    if (owner == nullptr) return engine::Vec2();
    if (!isPve()) {
        std::vector<QMUnit*> front, back;
        otherSide(owner, front, back);
        // Both rows are pooled, so the row preference does not matter here; with nobody attackable
        // the result is the origin.
        front.insert(front.end(), back.begin(), back.end());
        return meanPosition(front);
    }
    const Reach reach = reachOf(owner);
    // Only enemies whose left edge lies within the hero's range are counted in the cells. Unlike
    // the main skill there is no fixed fallback point: without such enemies the result is the
    // origin.
    return meanPosition(
        busiestCell([&](const QMUnit* enemy) { return minXBetween(enemy, L + reach.min, L + reach.max); }));
}

bool QMHeroAI::isHaveEnemyByPlayerInScale(const engine::Rect& rect) {
    for (QMUnit* enemy : QMGameState::getInstance()->liveEnemies())
        if (!enemy->isDead() && boxOf(enemy).intersectsRect(rect)) return true;
    return false;
}
