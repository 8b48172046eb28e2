#pragma once
// Builds the bullet of a config's kind. Stateless.

class QMBaseBullet;
class QMBulletConfig;

class QMBulletManager {
public:
    static QMBulletManager* getInstance();
    static void resetInstance() {}
    // An auto-released bullet, or null for an unknown kind or a bullet id without a row.
    QMBaseBullet* createBullet(const QMBulletConfig* config) const;
};
