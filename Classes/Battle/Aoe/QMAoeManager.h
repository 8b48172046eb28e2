#pragma once
// Builds the area effect of a config's kind. Stateless.

class QMAoeConfig;
class QMBaseAoe;

class QMAoeManager {
public:
    static QMAoeManager* getInstance();
    static void resetInstance() {}
    // An auto-released effect, or null for an unknown kind or an id without a row.
    QMBaseAoe* createAoe(const QMAoeConfig* config) const;
};
