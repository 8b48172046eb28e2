/*
 * Shows the data of one other player in a window that is built once and can be filled repeatedly.
 * init() collects the labels and the hero holders and wires the background tap to close().
 * setInfo() then writes the texts, places the badge and rebuilds the hero cards, so it needs an
 * init() that succeeded.
 */
#include "Classes/Screens/Arena/QMPvpTargetinfoDialog.h"

#include "Classes/BattleScene/HeroCard/QMHeroCardNode.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/QMVipTagNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"

#include <string>

QMPvpTargetinfoDialog* QMPvpTargetinfoDialog::create() { return engine::makeAutoreleased<QMPvpTargetinfoDialog>(); }

bool QMPvpTargetinfoDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;
    LayoutNodes nodes(root, kLayoutFile);
    auto* background = nodes.find<engine::ui::Widget>("PanelBg");
    engine::Node* window = nodes.find("NodeWindow");
    level_ = nodes.find<engine::ui::Text>("lbl_level", window);
    name_ = nodes.find<engine::ui::Text>("lbl_name", window);
    rank_ = nodes.find<engine::ui::Text>("lbl_rank", window);
    ce_ = nodes.find<engine::ui::TextAtlas>("lbl_ce", window);
    ceTitle_ = nodes.find<engine::Sprite>("sp_txt_ce", window);
    vipHolder_ = nodes.find("NodeVipTag", window);
    // Places are numbered from 1 in the layout and in the team map, but the array starts at 0, so
    // place 1 is held at index 0.
    for (int slot = 1; slot <= kSlots; ++slot) {
        heroHolders_[slot - 1] = nodes.find("NodeHero_" + std::to_string(slot), window);
    }
    if (!nodes.complete()) return false;

    background->setTouchEnabled(true);
    background->addClickEventListener([this](engine::Ref*) { close(); });
    vip_ = QMVipTagNode::create();
    if (vip_) vipHolder_->addChild(vip_);
    return true;
}

// Searches the holder's children instead of keeping card pointers, because setInfo() replaces the
// cards on each call.
QMHeroCardNode* QMPvpTargetinfoDialog::getCard(int slot) const {
    if (slot < 1 || slot > kSlots) return nullptr;
    for (engine::Node* child : heroHolders_[slot - 1]->getChildren()) {
        if (auto* card = dynamic_cast<QMHeroCardNode*>(child)) return card;
    }
    return nullptr;
}

void QMPvpTargetinfoDialog::setInfo(const OnReqGetOtherPlayerInfoData* info) {
    if (!info) return;
    name_->setString(info->name());
    level_->setString(std::to_string(info->level()));
    rank_->setString(std::to_string(info->rank()));
    ce_->setString(std::to_string(info->pvpteamce()));

    const bool vip = info->vip() >= 1;
    if (vip_) vip_->setVisible(vip);
    if (vip && vip_) {
        vip_->setLevel(info->vip());
        // The badge goes 5 units past the name's width, so the name has to be set first: a name at
        // x 100 and 80 wide puts it at 185.
        vipHolder_->setPositionX(name_->getPositionX() + name_->getContentSize().width + 5.0f);
    }

    for (int slot = 1; slot <= kSlots; ++slot) {
        engine::Node* holder = heroHolders_[slot - 1];
        // Old cards go first, or a second setInfo() would stack new cards on top of them.
        holder->removeAllChildrenWithCleanup(true);
        QMHeroCardNode* card = QMHeroCardNode::create(nullptr);
        if (!card) continue;
        card->setScale(0.8f);
        holder->addChild(card);
        const auto hero = info->pvpteamheros().find(slot);
        // A place missing from the map keeps its card without hero data, so the row of places
        // stays whole.
        if (hero != info->pvpteamheros().end()) card->setInfo(&hero->second);
    }
}
