/*
 * Turns the player's VIP level and points into a badge, a progress bar and its texts, and gives
 * the single button a meaning that depends on the mode. After init has bound the layout, setInfo
 * stores the mode and owner and calls refreshInfo, which reads the player data and the VIP table
 * afresh on each call. The button uses the stored owner either as the parent for a new
 * QMVipInfoDialog or as the dialog to close.
 */
#include "Classes/Screens/Vip/QMVipInfoNode.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Screens/Vip/QMVipInfoDialog.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Patterns with a single %d leave b unused, which printf formatting allows.
std::string format(const char* pattern, int a, int b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

} // namespace

QMVipInfoNode* QMVipInfoNode::create() { return engine::makeAutoreleased<QMVipInfoNode>(); }

bool QMVipInfoNode::init() {
    if (!Node::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);
    LayoutNodes nodes(root, kLayoutFile);
    icon_ = nodes.find<engine::Sprite>("sp_vip_icon");
    level_ = nodes.find<engine::ui::TextAtlas>("lbl_viplevel");
    left_ = nodes.find<engine::ui::Text>("lbl_left");
    nextLevel_ = nodes.find<engine::ui::Text>("lbl_nextlevel");
    progress_ = nodes.find<engine::ui::TextBMFont>("lbl_progress");
    buttonText_ = nodes.find<engine::ui::TextBMFont>("lbl_btn_txt");
    bar_ = nodes.find<engine::ui::LoadingBar>("bar_vip");
    button_ = nodes.find<engine::ui::Button>("btn_go");
    if (!nodes.complete()) return false;
    button_->addClickEventListener([this](engine::Ref* sender) { onBtnClick(sender); });
    return true;
}

// The mode must be stored before the refresh, because the button's caption depends on it.
void QMVipInfoNode::setInfo(int mode, engine::Node* owner) {
    mode_ = mode;
    owner_ = owner;
    refreshInfo();
}

// 50 of 200 gives 25. The early return avoids dividing by zero, and the clamp keeps negative or
// surplus points within 0 to 100.
float QMVipInfoNode::progressPercent(int have, int need) {
    if (need <= 0) return 100.0f;
    return std::clamp(static_cast<float>(have) * 100.0f / static_cast<float>(need), 0.0f, 100.0f);
}

void QMVipInfoNode::refreshInfo() {
    buttonText_->setString(mode_ == kModeTopUp ? "贵族特权" : "充值");
    const auto& info = PlayerNetData::getInstance()->m_BaseInfo;
    const int level = info ? info->viplevel() : 0;
    const int points = info ? info->vippoint() : 0;
    const QMVipConfig& vip = *QMDataManager::getInstance()->m_VipConfig;
    const int top = vip.getMaxLevel();
    VornShaderManager* shaders = VornShaderManager::getInstance();

    // Both branches set the shader, the icon position and the visibility of the labels, so a
    // refresh after a level change leaves nothing over from the other state.
    if (level < top) {
        const bool none = level == 0;
        icon_->setProgram(
            shaders->getProgram(none ? VornShaderManager::Shader::Grey : VornShaderManager::Shader::Default));
        icon_->setPositionX(none ? 60.0f : 0.0f);
        level_->setVisible(!none);
        level_->setString(std::to_string(level));
        left_->setVisible(true);
        nextLevel_->setVisible(true);

        // getVipNeed is used as a running total, so differences give the progress within one
        // level. If level 2 needs 100 and level 3 needs 300, a VIP 2 player with 150 points sees
        // "50/200", 150 still to spend and a bar at 25 percent.
        const int need = vip.getVipNeed(level + 1) - vip.getVipNeed(level);
        const int have = points - vip.getVipNeed(level);
        progress_->setString(format("%d/%d", have, need));
        left_->setString(format("再消费%d元即可晋升", need - have));
        nextLevel_->setString(format("贵族%d", level + 1));
        // Puts the next level's name right behind the sentence in left_, so it must follow the
        // setString above, which changes that width.
        nextLevel_->setPositionX(left_->getPositionX() + left_->getContentSize().width);
        bar_->setPercent(progressPercent(have, need));
        return;
    }

    icon_->setProgram(shaders->getProgram(VornShaderManager::Shader::Default));
    icon_->setPositionX(0.0f);
    level_->setString(std::to_string(level));
    level_->setVisible(true);
    left_->setVisible(false);
    nextLevel_->setVisible(false);
    bar_->setPercent(100.0f);
    // At the top level the points are counted from the threshold of the level below: with 1000
    // there, 1500 points show as 500. The bar stays full whatever these numbers are.
    progress_->setString(format("%d/%d", points - vip.getVipNeed(level - 1), vip.getCurVipLvNeed(level)));
}

// In top-up mode the new dialog is attached to the owner and filled before it opens, and it is set
// to be removed once closed. Without an owner nothing happens.
void QMVipInfoNode::onBtnClick(engine::Ref*) {
    if (mode_ == kModeTopUp) {
        if (!owner_) return;
        QMVipInfoDialog* dialog = QMVipInfoDialog::create();
        if (!dialog) return;
        owner_->addChild(dialog, 100);
        dialog->setInfo(1);
        dialog->enableCloseToRemove();
        dialog->open();
        return;
    }
    // The cast gives null for a missing owner or one that is not a QMStaticLayer, and the click is
    // then ignored.
    if (auto* dialog = dynamic_cast<QMStaticLayer*>(owner_)) dialog->close();
}
