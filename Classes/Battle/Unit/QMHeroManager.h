#pragma once
// Builds heroes for the battle scenes. Stateless.

class QMBaseHero;
class QMHeroValue;

class QMHeroManager {
public:
    static QMHeroManager* getInstance();
    static void resetInstance() {}
    QMBaseHero* createHero(const QMHeroValue& value) const;
};
