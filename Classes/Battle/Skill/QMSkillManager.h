#pragma once
// The skill registry: a skill class registers a creator for its id (QMSkillFactory, at
// load time); an id without a creator falls back to a generic class by its row's type.
//
//   static QMSkillFactory s_factory(90004, [](QMUnit* owner) { return QMSkill004::create(owner); });
//   QMBaseSkill* skill = QMSkillManager::getInstance()->createSkill(90004, hero);

#include <functional>
#include <map>

#include "Classes/Battle/Skill/SkillType.h"

class QMBaseSkill;
class QMUnit;

class QMSkillManager {
public:
    using Creator = std::function<QMBaseSkill*(QMUnit* owner)>;
    // Builds the generic skill of a type for an id without a class of its own.
    using TypeCreator = std::function<QMBaseSkill*(int id, QMUnit* owner)>;

    static QMSkillManager* getInstance();
    // Keeps the registrations (they are made once, at load time); drops the generic creators
    // installed since.
    static void resetInstance();

    // The first registration of an id wins.
    void registerSkill(int id, Creator creator);
    void setTypeCreator(SkillType type, TypeCreator creator);
    bool hasCreator(int id) const { return m_creators.count(id) != 0; }

    // Null when there is neither a creator nor a generic class for the row's type.
    QMBaseSkill* createSkill(int id, QMUnit* owner) const;

private:
    std::map<int, Creator> m_creators;
    std::map<SkillType, TypeCreator> m_typeCreators;
};

// Registers a skill class's creator when the program loads.
class QMSkillFactory {
public:
    QMSkillFactory(int id, QMSkillManager::Creator creator);
};
