/*
 * Chooses the bullet class from the config's type and leaves all setup to that class's create
 * function.
 */
#include "Classes/Battle/Bullet/QMBulletManager.h"

#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Bullet/QMLockBullet.h"
#include "Classes/Battle/Bullet/QMNoHitBullet.h"
#include "Classes/Battle/Bullet/QMUnlockBullet.h"

QMBulletManager* QMBulletManager::getInstance() {
    static QMBulletManager instance;
    return &instance;
}

QMBaseBullet* QMBulletManager::createBullet(const QMBulletConfig* config) const {
    if (config == nullptr) return nullptr;
    switch (config->type) {
        case BulletType::Lock: return QMLockBullet::create(config);
        case BulletType::Unlock: return QMUnlockBullet::create(config);
        case BulletType::NoHit: return QMNoHitBullet::create(config);
    }
    // Reached only when type holds a number outside the three enumerators, for example one cast
    // from an int.
    return nullptr;
}
