#include "Classes/Battle/Skill/QMSkillFactory.h"

#include <utility>

QMSkillFactory::QMSkillFactory(int id, Creator creator) { table().emplace(id, std::move(creator)); }

const std::map<int, QMSkillFactory::Creator>& QMSkillFactory::loadTimeCreators() { return table(); }

std::map<int, QMSkillFactory::Creator>& QMSkillFactory::table() {
    // Built on first use: registrations run during static initialisation, in
    // an order across files that nothing fixes.
    static std::map<int, Creator> creators;
    return creators;
}
