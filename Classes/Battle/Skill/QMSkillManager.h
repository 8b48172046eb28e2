#pragma once
// The skill registry: turns a skill id into a skill object. An id with a
// registered class gets that class; any other id falls back on the generic
// class of its row's skill type (main, sub, passive, aura), and gets nothing
// for any other type or without a row.
//
//   QMBaseSkill* skill = QMSkillManager::getInstance()->createSkill(90004, hero);
//
// Filled from the registrations made while the program loaded
// (QMSkillFactory). Tests may add creators and generic-class overrides;
// resetInstance drops those and keeps the load-time ones. Main thread only.

#include <functional>
#include <map>

#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/SkillType.h"

class QMBaseSkill;
class QMUnit;

class QMSkillManager {
public:
    using Creator = QMSkillFactory::Creator;
    // Builds the generic skill of a type for an id without a class of its own.
    using TypeCreator = std::function<QMBaseSkill*(int id, QMUnit* owner)>;

    static QMSkillManager* getInstance();
    static void resetInstance();

    // The first registration of an id wins: false when it had one already.
    bool registerSkill(int id, Creator creator);
    void setTypeCreator(SkillType type, TypeCreator creator);
    bool hasCreator(int id) const { return m_creators.count(id) != 0; }

    // Null when there is neither a creator nor a generic class for the row's type.
    QMBaseSkill* createSkill(int id, QMUnit* owner) const;

private:
    QMSkillManager();

    std::map<int, Creator> m_creators;
    std::map<SkillType, TypeCreator> m_typeCreators;
};
