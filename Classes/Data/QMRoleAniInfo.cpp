/*
 * Pairs each JSON key with a RoleAni_Info field and hands that layout to the table base. The base
 * keeps only a reference, so kLayout has to outlive the table.
 */
#include "Classes/Data/QMRoleAniInfo.h"

namespace {
const QMRecordLayout<RoleAni_Info> kLayout{
    {"id", &RoleAni_Info::id},
    {"jsonFile", &RoleAni_Info::jsonFile, QMValueKind::File},
    {"atlasFile", &RoleAni_Info::atlasFile, QMValueKind::File},
    {"pngFile", &RoleAni_Info::pngFile, QMValueKind::File},
    {"scale", &RoleAni_Info::scale},
    {"flipX", &RoleAni_Info::flipX},
    {"colliderWidth", &RoleAni_Info::colliderWidth},
    {"colliderHeight", &RoleAni_Info::colliderHeight},
};
} // namespace

QMRoleAniInfo::QMRoleAniInfo() : QMKeyedTable("data/SD_RoleAni.json", kLayout) {}
