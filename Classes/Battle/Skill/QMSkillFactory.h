#pragma once
// The registration object of one skill class: a static instance in the class's
// source records the class's creator while the program loads. The first
// registration of an id wins.
//
//   static QMSkillFactory s_factory(90004, [](QMUnit* owner) { return QMSkill004ArrowRain::create(owner); });
//
// A static library drops object files nothing refers to, and their static
// registrations with them; QMSkillCatalog refers to every skill class, and the
// registry refers to the catalog, so every registration is linked.

#include <functional>
#include <map>

class QMBaseSkill;
class QMUnit;

class QMSkillFactory {
public:
    using Creator = std::function<QMBaseSkill*(QMUnit* owner)>;

    QMSkillFactory(int id, Creator creator);

    // Every registration made while the program loaded, by id.
    static const std::map<int, Creator>& loadTimeCreators();

private:
    static std::map<int, Creator>& table();
};
