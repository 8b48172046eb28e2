/*
 * Holds the buffs of one unit and takes each through its life. addBuff refuses, refreshes or
 * starts a buff; removeBuff ends it, and all other removals go through that one method. Attribute
 * changes of Prop buffs also update the HP bar's icons and queue pop-ups, which update plays one
 * by one. The buffs count down in their own frame updates, not here.
 */
#include "Classes/Battle/Buff/QMBuffContainer.h"

#include <algorithm>

#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "Classes/Battle/Hud/QMHpbarHud.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/skeleton/SkeletonAnimation.h"

QMBuffContainer::QMBuffContainer() = default;
QMBuffContainer::~QMBuffContainer() = default;

QMBuffContainer* QMBuffContainer::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMBuffContainer>([owner](QMBuffContainer* c) { return c->init(owner); });
}

bool QMBuffContainer::init(QMUnit* owner) {
    if (!Node::init()) return false;
    m_owner = owner;
    scheduleUpdate();
    return true;
}

// The sign of the rate picks the icon, and a rate of 0 counts as a raise.
int QMBuffContainer::getPropBuffIconType(StateBuffType type, float rate) {
    switch (type) {
        case StateBuffType::Armor: return rate < 0.0f ? 1 : 2;
        case StateBuffType::MagicResist: return rate < 0.0f ? 3 : 4;
        case StateBuffType::Attack: return rate < 0.0f ? 5 : 6;
        default: return -1;
    }
}

// Icon types start at 1 and the table at 0: type 2, raised armor, reads entry 1, "buff_17". The
// range check keeps other values out of the table.
const char* QMBuffContainer::popUpAnimation(int iconType) {
    static const char* const kNames[] = {"buff_20", "buff_17", "buff_21", "buff_18", "buff_22", "buff_19"};
    return iconType >= 1 && iconType <= 6 ? kNames[iconType - 1] : "";
}

// Only Prop buffs show icons; a rate carried by another kind changes the attribute without one.
void QMBuffContainer::changeIcons(QMBaseBuff* buff, bool add) {
    if (buff->getType() != BuffType::Prop) return;
    QMUnit* owner = m_owner.get();
    QMHpbarHud* bar = owner ? owner->getHpBar() : nullptr;
    for (const auto& [key, rate] : buff->getConfig().props) {
        const int icon = getPropBuffIconType(key, rate);
        if (icon == -1) continue;
        if (add) {
            if (bar) bar->addBuffIcon(icon);
            // Queued even when the owner has no bar. Removing a buff takes its icon away but plays
            // no pop-up.
            m_popUps.push_back(icon);
        } else if (bar) {
            bar->removeBuffIcon(icon);
        }
    }
}

void QMBuffContainer::addBuff(QMBaseBuff* buff) {
    QMUnit* owner = m_owner.get();
    if (buff == nullptr || owner == nullptr) return;
    // Holds the buff through the whole call, even if its own start leads to its removal.
    engine::RefPtr<QMBaseBuff> keep(buff);
    // Checked before the refresh, so an owner that has become immune does not prolong a buff it
    // already has.
    if (owner->isImmunizeBuff(buff->getType())) return;
    for (const auto& held : m_buffs) {
        if (held->same(buff)) {
            // The running buff gets its full time back and the new one is dropped, with no
            // restart, second icon or pop-up.
            held->resetTime();
            return;
        }
    }
    // The buff must be in the list and know its owner before onStart, which needs the owner for
    // the effect and the attributes, and from which a removal must be able to find the buff.
    m_buffs.emplace_back(buff);
    addChild(buff);
    buff->setOwner(owner);
    buff->onStart();
    // A frozen owner's buffs stand still; one that lands during the freeze waits with them
    // and runs from the thaw, which resumes every buff held.
    if (owner->isFrozen()) buff->buffPause();
    if (owner->getDisappear() > 0) buff->setVisible(false);
    changeIcons(buff, true);
}

void QMBuffContainer::removeBuff(QMBaseBuff* buff) {
    auto it = std::find_if(m_buffs.begin(), m_buffs.end(), [buff](const auto& held) { return held.get() == buff; });
    if (it == m_buffs.end()) return;
    engine::RefPtr<QMBaseBuff> keep(buff);
    // Taken off the list before onEnd, so a repeated removal during the end finds nothing and
    // onEnd runs once. The reference above keeps the buff alive once the list has let go of it.
    m_buffs.erase(it);
    changeIcons(buff, false);
    buff->onEnd();
    buff->removeFromParent();
}

// Matches are collected first, because each removal changes the list being searched.
void QMBuffContainer::removeBuff(QMUnit* caster, int id) {
    std::vector<QMBaseBuff*> matching;
    for (const auto& held : m_buffs)
        if (held->getCaster() == caster && held->getId() == id) matching.push_back(held.get());
    for (QMBaseBuff* buff : matching) removeBuff(buff);
}

void QMBuffContainer::removeAllBuff() {
    // Works on a snapshot, since removeBuff erases from m_buffs.
    for (QMBaseBuff* buff : getBuffs()) removeBuff(buff);
}

void QMBuffContainer::pauseBuff() {
    for (const auto& buff : m_buffs) buff->buffPause();
}

void QMBuffContainer::resumeBuff() {
    for (const auto& buff : m_buffs) buff->buffResume();
}

void QMBuffContainer::onDead() {
    for (QMBaseBuff* buff : getBuffs()) buff->onDead();
}

void QMBuffContainer::onHurt() {
    for (QMBaseBuff* buff : getBuffs()) buff->onHurt();
}

std::vector<QMBaseBuff*> QMBuffContainer::getBuffs() const {
    std::vector<QMBaseBuff*> buffs;
    for (const auto& held : m_buffs) buffs.push_back(held.get());
    return buffs;
}

void QMBuffContainer::update(float dt) {
    // One pop-up a turn. With frames of 0.15 s the timer goes 0.25, 0.10, -0.05, and the next
    // pop-up is due on the following frame.
    if (m_popUpTimer <= 0.0f && !m_popUps.empty()) {
        const int icon = m_popUps.front();
        m_popUps.pop_front();
        if (engine::SkeletonAnimation* popUp =
                SkeletonManager::getInstance()->createAnimation(QMBaseBuff::kEffectJson, QMBaseBuff::kEffectAtlas)) {
            popUp->setAnimation(0, popUpAnimation(icon), false);
            popUp->setCompleteListener([popUp](engine::TrackEntry*) { popUp->removeFromParent(); });
            QMUnit* owner = m_owner.get();
            popUp->setPosition(engine::Vec2(0.0f, owner ? owner->getBodyColliderSize().width * 0.5f : 0.0f));
            addChild(popUp);
        }
        // Added rather than set, so an overshoot counts towards the next gap: -0.05 becomes 0.35.
        // It is also added when no animation could be created; that icon is then skipped.
        m_popUpTimer += kPopUpSpacing;
    }
    if (m_popUpTimer > 0.0f) m_popUpTimer -= dt;
}
