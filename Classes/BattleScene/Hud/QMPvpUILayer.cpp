/*
 * Runs the arena and tower HUD as a chain: showPrepareMenu opens the preparation, showBattleMenu
 * closes it and starts the first banner, and the after-close callback set in init opens the battle
 * menu. playBattleStartAni2 follows with the second banner, and a result dialog ends the sequence.
 * Both menus are made in init, which fails without them, while the dialogs are made on demand and
 * kept. The side infos live only as long as the first banner, whose bones move them.
 */
#include "Classes/BattleScene/Hud/QMPvpUILayer.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/BattleScene/Dialogs/QMAreneEndDialog.h"
#include "Classes/BattleScene/Dialogs/QMGameEndDialog.h"
#include "Classes/BattleScene/Pvp/QMPvpBattleMenu.h"
#include "Classes/BattleScene/Pvp/QMPvpPrepareMenu.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "engine/scene/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>

namespace {

constexpr const char* kFont = "fonts/heiti.ttf";

// Null when no label can be made from the font; makeSideInfo then leaves that line out.
engine::Label* outlined(const std::string& text, float size, const engine::Vec2& at) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size);
    if (label == nullptr) return nullptr;
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    label->enableShadow(engine::Color4B(0, 0, 0, 150), engine::Size(3, -3));
    label->setPosition(at);
    return label;
}

// The node follows the bone's local pose on the skeleton; without the bone it
// stays on the skeleton's place, upright and at full size.
void followBone(engine::SkeletonAnimation* skeleton, engine::Node* node, const char* boneName) {
    engine::Bone* bone = skeleton->findBone(boneName);
    node->setOpacity(255);
    if (bone == nullptr) {
        node->setPosition(skeleton->getPosition());
        node->setRotation(0.0f);
        node->setScale(1.0f);
        return;
    }
    // Adding the bone's offset works because banner and node are both children of m_bannerLayer
    // and share one coordinate space.
    node->setPosition(skeleton->getPosition() + engine::Vec2(bone->x, bone->y));
    node->setRotation(bone->rotation);
    node->setScaleX(bone->scaleX);
    node->setScaleY(bone->scaleY);
}

} // namespace

QMPvpUILayer* QMPvpUILayer::create() { return engine::makeAutoreleased<QMPvpUILayer>(); }

bool QMPvpUILayer::init() {
    if (!engine::Layer::init()) return false;
    m_prepareMenu = QMPvpPrepareMenu::create();
    m_battleMenu = QMPvpBattleMenu::create();
    if (!m_prepareMenu || !m_battleMenu || !initLayers()) return false;
    m_menuLayer->addChild(m_prepareMenu);
    m_menuLayer->addChild(m_battleMenu);
    // Closing the preparation always leads into the fight's menu.
    m_prepareMenu->setAfterCloseCallback([this] { m_battleMenu->open(); });
    return true;
}

// --- phases -----------------------------------------------------------------

void QMPvpUILayer::showPrepareMenu() { m_prepareMenu->open(); }

// The battle menu is not opened here: closing the preparation leads to the callback from init,
// which does it.
void QMPvpUILayer::showBattleMenu() {
    m_prepareMenu->close();
    playBattleStartAni1();
}

engine::Node* QMPvpUILayer::makeSideInfo(const std::string& name, long long power) {
    engine::Node* info = engine::Node::create();
    engine::Label* nameLabel = outlined(name, 38, engine::Vec2(0, 25));
    engine::Label* powerLabel = outlined("战斗力:" + std::to_string(power), 30, engine::Vec2(0, -25));
    if (nameLabel != nullptr) info->addChild(nameLabel);
    if (powerLabel != nullptr) info->addChild(powerLabel);
    // Added after the banner, so the text is drawn over it. The returned pointer is good only
    // until the node is removed from this layer.
    m_bannerLayer->addChild(info);
    return info;
}

void QMPvpUILayer::playBattleStartAni1() {
    engine::SkeletonAnimation* banner =
        SkeletonManager::getInstance()->createAnimation("spine/ui/ui_pvpstart.json", "spine/ui/ui_pvpstart.atlas");
    if (banner == nullptr) return;
    banner->setPosition(engine::Vec2(Constant::WIN_WIDTH * 0.5f, Constant::WIN_HEIGHT * 0.5f));
    m_bannerLayer->addChild(banner);

    const PlayerNetData* player = PlayerNetData::getInstance();
    const std::string playerName = player->m_BaseInfo ? player->m_BaseInfo->nickname() : std::string();
    const long long playerPower = PlayerNetDataHelper::getInstance()->getTeamCE(TEAM_PVP, 1);
    const PvpOpponentData* opponent = QMGameState::getInstance()->opponent.get();
    engine::Node* own = makeSideInfo(playerName, playerPower);
    // Without opponent data the name is empty and the power 0, so the banner plays all the same.
    engine::Node* other = makeSideInfo(opponent ? opponent->name : std::string(), opponent ? opponent->power : 0);
    own->setName("pvp_info_player");
    other->setName("pvp_info_opponent");
    auto follow = [banner, own, other] {
        followBone(banner, own, "xinxi1");
        followBone(banner, other, "xinxi2");
    };
    // Placed once by hand, since the scheduled call first comes with a later update and the infos
    // would stand at the layer's origin until then.
    follow();
    banner->schedule([follow](float) { follow(); }, kStartAniKey);
    engine::TrackEntry* entry = banner->setAnimation(0, "pvpstart", false);
    banner->setTrackCompleteListener(entry, [banner, own, other](engine::TrackEntry*) {
        // The follow call must stop before the infos go, as it holds plain pointers to them.
        banner->unschedule(kStartAniKey);
        own->removeFromParent();
        other->removeFromParent();
        // The banner is still inside its own completion callback here, so its removal is left to
        // the scheduler.
        banner->scheduleOnce([banner](float) { banner->removeFromParent(); }, 0.0f, "removeAni");
    });
}

void QMPvpUILayer::playBattleStartAni2() {
    playBanner("spine/ui/ui_kaishi.json", "spine/ui/ui_kaishi.atlas", "ui_kaishi2", true);
    m_battleMenu->showTop();
}

// --- results ----------------------------------------------------------------
// Each dialog is made on its first reply; a second reply shows the same one.

void QMPvpUILayer::showAreneEndDialog(bool win, int oldRank, int newRank, const std::vector<Reward>& rewards) {
    if (m_areneEndDialog == nullptr) {
        m_areneEndDialog = QMAreneEndDialog::create();
        // After a failed create the pointer stays null, so a later reply tries again.
        if (m_areneEndDialog == nullptr) return;
        m_menuLayer->addChild(m_areneEndDialog);
    }
    m_areneEndDialog->setResult(win, oldRank, newRank, rewards);
    m_areneEndDialog->open();
}

void QMPvpUILayer::showGameEndDialog(bool win) {
    if (m_gameEndDialog == nullptr) {
        m_gameEndDialog = QMGameEndDialog::create();
        if (m_gameEndDialog == nullptr) return;
        m_menuLayer->addChild(m_gameEndDialog);
    }
    // Set before open, so a reused dialog opens with the new result and not the last one.
    m_gameEndDialog->setResult(win);
    m_gameEndDialog->open();
}
