/*
 * Binds each column of the bullet file to a record field; the keyed table does the reading, from
 * the default path given here.
 */
#include "Classes/Data/QMBulletInfo.h"

namespace {
const QMRecordLayout<Bullet_Info> kLayout{
    {"id", &Bullet_Info::id},
    {"bulletAniName", &Bullet_Info::bulletAniName},
    {"hitAniName", &Bullet_Info::hitAniName},
    {"speed", &Bullet_Info::speed},
    {"isOBB", &Bullet_Info::isOBB},
    {"boxWidth", &Bullet_Info::boxWidth},
    {"boxHeight", &Bullet_Info::boxHeight},
};
} // namespace

QMBulletInfo::QMBulletInfo() : QMKeyedTable("data/SD_Bullet.json", kLayout) {}
