#pragma once
// Builds one-shot battlefield effects. Stateless.

class QMSpineEffect;

class QMEffectManager {
public:
    static QMEffectManager* getInstance();
    static void resetInstance() {}
    QMSpineEffect* createEffect(int id) const;
};
