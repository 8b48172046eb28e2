/*
 * Creates skill objects by id, trying the most specific source first: a creator registered for the
 * id, then an override for the row's skill type, then the built-in generic class. The single
 * instance is built on first use from a copy of the load-time registrations and is dropped through
 * resetInstance, after which the next getInstance builds a fresh one.
 */
#include "Classes/Battle/Skill/QMSkillManager.h"

#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"
#include "Classes/Battle/Skill/QMPossiveSkill.h"
#include "Classes/Battle/Skill/QMSkillCatalog.h"
#include "Classes/Battle/Skill/QMSkillHalo.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMSingletons.h"
#include "engine/base/Log.h"

#include <memory>
#include <utility>

namespace {
// A function-local static exists from its first use, so the slot does not depend on the order in
// which files are initialised.
std::unique_ptr<QMSkillManager>& instanceSlot() {
    static std::unique_ptr<QMSkillManager> instance;
    return instance;
}
} // namespace

QMSkillManager::QMSkillManager() {
    QMSkillCatalog::keepLinked();
    // This is a copy, so later registerSkill calls change only this instance and disappear with it
    // on a reset.
    m_creators = QMSkillFactory::loadTimeCreators();
}

QMSkillManager* QMSkillManager::getInstance() {
    std::unique_ptr<QMSkillManager>& slot = instanceSlot();
    // The constructor is private, which std::make_unique could not reach, hence the plain new.
    if (!slot) slot.reset(new QMSkillManager());
    return slot.get();
}

// Pointers obtained earlier from getInstance dangle after this.
void QMSkillManager::resetInstance() { instanceSlot().reset(); }

static const QMSingletons::Registration registration{"QMSkillManager", QMSingletons::kBattle,
                                                     &QMSkillManager::resetInstance};

bool QMSkillManager::registerSkill(int id, Creator creator) { return m_creators.emplace(id, std::move(creator)).second; }

// Replaces an earlier override of the same type, unlike registerSkill, which keeps the first
// entry.
void QMSkillManager::setTypeCreator(SkillType type, TypeCreator creator) { m_typeCreators[type] = std::move(creator); }

QMBaseSkill* QMSkillManager::createSkill(int id, QMUnit* owner) const {
    // A registered id is answered before the data tables are touched, so it needs no skill row.
    if (auto it = m_creators.find(id); it != m_creators.end()) return it->second(owner);
    const QMDataManager* data = QMDataManager::getInstance();
    // A skill table that is not loaded is treated like a missing row: logged, then null.
    const Skill_Info* row = data->m_SkillInfo ? data->m_SkillInfo->getInfoById(id) : nullptr;
    if (row == nullptr) {
        engine::logError("QMSkillManager: no skill row %d", id);
        return nullptr;
    }
    const auto type = static_cast<SkillType>(row->skillType);
    // Overrides come before the switch, so they can replace a built-in class or serve a type that
    // the switch does not know.
    if (auto it = m_typeCreators.find(type); it != m_typeCreators.end()) return it->second(id, owner);
    switch (type) {
    case SkillType::Main:
        return QMLuaMainSkill::create(id, owner);
    case SkillType::Sub:
        return QMLuaSubSkill::create(id, owner);
    case SkillType::Passive:
        return QMPossiveSkill::create(id, owner);
    case SkillType::Halo:
        return QMSkillHalo::create(id, owner);
    // None and any number outside the enum end here, with null and no log line.
    default:
        return nullptr;
    }
}
