/*
 * Binds the level-up layout, fills it from two levels and keeps its title moving with the effect
 * skeleton. Three player values are computed at the old and new level, and the rows that differ
 * are laid out. Opening starts the skeleton, the sound and the per-frame update, and closing stops
 * the skeleton and the update. Call setLevel after a successful init, since it writes to the bound
 * widgets without checking them.
 */
#include "Classes/BattleScene/Dialogs/QMGameLevelUpDialog.h"

#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "engine/layout/LayoutReader.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

#include <string>

namespace {

constexpr int kLevelUpSound = 151001;

// Gives 0 when the table or the level's row is missing. If both levels lack a row, 0 equals 0 and
// the hit point row stays hidden.
int shipHp(int level) {
    const QMPlayerLevelConfig* table = QMDataManager::getInstance()->m_PlayerLevelConfig.get();
    const PlayerLevel_Info* row = table ? table->getInfo(level) : nullptr;
    return row ? row->hp : 0;
}

} // namespace

QMGameLevelUpDialog* QMGameLevelUpDialog::create() { return engine::makeAutoreleased<QMGameLevelUpDialog>(); }

bool QMGameLevelUpDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    LayoutNodes nodes(root, kLayoutFile);
    m_titleNode = nodes.find("TitleNode");
    m_effectNode = nodes.find("EffectNode");
    m_levelLabel = m_titleNode ? nodes.find<engine::ui::TextBase>("lbl_lv", m_titleNode) : nullptr;
    const char* rows[] = {"PowNode", "HpNode", "NumNode"};
    for (size_t i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        row.node = nodes.find(rows[i]);
        if (row.node == nullptr) continue;
        row.src = nodes.find<engine::ui::TextBase>("Src", row.node);
        row.des = nodes.find<engine::ui::TextBase>("Des", row.node);
    }
    m_sureBtn = nodes.find<engine::ui::Button>("SureBt");
    // The layout is attached after this check, so a failed lookup leaves no half-bound layout
    // under the dialog.
    if (!nodes.complete()) return false;
    addChild(root);
    m_effect = SkeletonManager::getInstance()->createAnimation("spine/ui/ui_effect.json", "spine/ui/ui_effect.atlas");
    if (m_effect != nullptr) m_effectNode->addChild(m_effect);
    m_sureBtn->addClickEventListener([this](engine::Ref*) { close(); });
    return true;
}

void QMGameLevelUpDialog::setLevel(int oldLevel, int newLevel) {
    m_levelLabel->setString(std::to_string(newLevel));
    const int olds[] = {QMUpgradeFunc::calPlayerPower(oldLevel), shipHp(oldLevel),
                        QMUpgradeFunc::calPlayerLimit(oldLevel)};
    const int news[] = {QMUpgradeFunc::calPlayerPower(newLevel), shipHp(newLevel),
                        QMUpgradeFunc::calPlayerLimit(newLevel)};
    int shown = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        const bool changed = olds[i] != news[i];
        row.node->setVisible(changed);
        if (!changed) continue;
        row.src->setString(std::to_string(olds[i]));
        row.des->setString(std::to_string(news[i]));
        // The place follows the number of rows shown so far, not the row index: if the first and
        // third change, they stand at 370 and 370 - 50 = 320, with no gap.
        row.node->setPositionY(kFirstRowY - kRowPitch * static_cast<float>(shown));
        ++shown;
    }
}

float QMGameLevelUpDialog::onOpen() {
    if (m_effect != nullptr) {
        // The first animation plays once on track 0, then the queued one loops there until onClose
        // clears the track.
        m_effect->setAnimation(0, "jiaoseshengji_1", false);
        m_effect->addAnimation(0, "jiaoseshengji_2", true);
    }
    int sound = kLevelUpSound;
    ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &sound);
    scheduleUpdate();
    return 0.0f;
}

float QMGameLevelUpDialog::onClose() {
    if (m_effect != nullptr) m_effect->clearTracks();
    unscheduleUpdate();
    return 0.0f;
}

void QMGameLevelUpDialog::update(float) {
    // The title rides on the effect's "zifu" bone.
    engine::Bone* bone = m_effect ? m_effect->findBone("zifu") : nullptr;
    const engine::Vec2 local = m_effect ? m_effect->getPosition() : engine::Vec2();
    if (bone == nullptr) {
        // Without the bone the title rests at the skeleton's position, or at the origin of
        // m_effectNode if there is no skeleton. Rotation and scale are set too, so nothing from an
        // earlier frame remains.
        m_titleNode->setPosition(
            m_titleNode->getParent()->convertToNodeSpace(m_effectNode->convertToWorldSpace(local)));
        m_titleNode->setRotation(0.0f);
        m_titleNode->setScale(1.0f);
        return;
    }
    // Bone coordinates are relative to the skeleton, so its position is added to get a point in
    // m_effectNode. A skeleton at (5, 0) with the bone at (10, 200) gives (15, 200), which goes
    // through world space into the space of the title's parent.
    const engine::Vec2 at = local + engine::Vec2(bone->worldX, bone->worldY);
    m_titleNode->setPosition(m_titleNode->getParent()->convertToNodeSpace(m_effectNode->convertToWorldSpace(at)));
    m_titleNode->setRotation(bone->rotation);
    m_titleNode->setScaleX(bone->scaleX);
    m_titleNode->setScaleY(bone->scaleY);
}
