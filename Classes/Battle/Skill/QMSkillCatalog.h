#pragma once
// Every skill class with a registration of its own. The registry calls
// keepLinked() once; the catalog refers to each class's create, so a program
// linking the battle library always links every class and runs its
// QMSkillFactory.

#include <cstddef>

class QMSkillCatalog {
public:
    using Anchor = void (*)();

    // The number of classes.
    static size_t keepLinked();

private:
    static const Anchor kClasses[];
};
