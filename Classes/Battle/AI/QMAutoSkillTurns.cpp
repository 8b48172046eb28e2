/*
 * Narrows one camp's heroes first to those without a turn in this cycle, then to those able to
 * fire, and picks one of these at random. The used set belongs to the caller and carries the cycle
 * from one check to the next.
 */
#include "Classes/Battle/AI/QMAutoSkillTurns.h"

#include <vector>

#include "Classes/Battle/AI/QMHeroAI.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"

namespace {
std::vector<QMBaseHero*> sideHeroes(UnitCamp camp) {
    std::vector<QMBaseHero*> heroes;
    for (QMUnit* unit : QMGameState::getInstance()->liveHeroes())
        if (auto* hero = dynamic_cast<QMBaseHero*>(unit); hero && hero->getCamp() == camp) heroes.push_back(hero);
    return heroes;
}
} // namespace

void QMAutoSkillTurns::check(UnitCamp camp, float energy, std::set<QMHandle<QMBaseHero>>& used, int skipSkillId) {
    const std::vector<QMBaseHero*> side = sideHeroes(camp);
    std::vector<QMBaseHero*> candidates;
    for (QMBaseHero* hero : side)
        if (!hero->isDead() && used.count(QMHandle<QMBaseHero>(hero)) == 0) candidates.push_back(hero);
    if (candidates.empty()) {
        // The cycle is over: every hero of the side may go again.
        used.clear();
        candidates = side;
    }
    std::vector<QMBaseHero*> ready;
    for (QMBaseHero* hero : candidates) {
        QMLuaMainSkill* main = hero->getMainSkill();
        if (!hero->isDead() && hero->ifCanUseSkill() && main && main->getCooldown() == 0.0f &&
            main->getCost() <= energy)
            ready.push_back(hero);
    }
    // No turn is spent here, and the used set stays as it is. With two heroes used and the third
    // on cooldown, the first two keep waiting until the third fires or dies.
    if (ready.empty()) return;
    QMBaseHero* hero =
        ready[static_cast<size_t>(QMGameState::getInstance()->random.pick(static_cast<int>(ready.size())))];
    QMLuaMainSkill* main = hero->getMainSkill();
    // A skipped skill still reaches the insert below, so its hero cannot be drawn again in this
    // cycle.
    if (skipSkillId == 0 || main->getId() != skipSkillId) {
        auto* ai = dynamic_cast<QMHeroAI*>(hero->getAI());
        main->active(ai ? ai->getPosByMainSkill() : engine::Vec2());
    }
    used.insert(QMHandle<QMBaseHero>(hero));
}
