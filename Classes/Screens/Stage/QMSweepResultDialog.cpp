/*
 * Fills a dialog, built once, with the figures and icons of a sweep result. init binds the layout
 * nodes, hooks the end of the opening animation and adds a hidden level-up dialog as a child.
 * setResult needs that init: it writes the figures, rebuilds the icons, stores both levels and
 * starts the animation. When the animation ends, its callback enables the return button and calls
 * showLevelUp, which compares the stored levels.
 */
#include "Classes/Screens/Stage/QMSweepResultDialog.h"

#include "Classes/BattleScene/Dialogs/QMGameLevelUpDialog.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Proto/GameEnums.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

QMSweepResultDialog* QMSweepResultDialog::create() { return engine::makeAutoreleased<QMSweepResultDialog>(); }

bool QMSweepResultDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;
    m_timeline = getLayoutTimeline();
    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* window = nodes.find("Panel_Window");
    m_awards = nodes.find("Node_Awards", window);
    m_exp = nodes.find<engine::ui::Text>("lbl_exp", window);
    m_coin = nodes.find<engine::ui::Text>("lbl_coin", window);
    m_return = nodes.find<engine::ui::Button>("btn_return", window);
    if (!nodes.complete() || !m_timeline) return false;

    // The members are read when the animation ends, not here, so m_levelUp may still be null at
    // this point and is created further down.
    m_timeline->setAnimationEndCallFunc(kOpenKey, [this] {
        m_return->setEnabled(true);
        showLevelUp();
    });
    m_exp->setString("0");
    m_coin->setString("0");
    m_return->addClickEventListener([this](engine::Ref* sender) { onBtnReturnClick(sender); });

    m_levelUp = QMGameLevelUpDialog::create();
    if (!m_levelUp) return false;
    m_levelUp->setVisible(false);
    addChild(m_levelUp, 10);
    return true;
}

void QMSweepResultDialog::setResult(int oldLevel, int newLevel, std::vector<Reward> rewards) {
    // A repeated call must not add to the last result: old icons go, and both figures return to 0
    // because a result without experience or gold never writes them.
    m_awards->removeAllChildren();
    m_exp->setString("0");
    m_coin->setString("0");
    m_oldLevel = oldLevel;
    m_newLevel = newLevel;
    int shown = 0;
    for (const Reward& reward : rewards) {
        if (reward.mainType == REWARD_EXP) {
            m_exp->setString(std::to_string(reward.count));
            continue;
        }
        if (reward.mainType == REWARD_CURRENCY) {
            if (reward.subType == CURRENCY_GOLD) {
                m_coin->setString(std::to_string(reward.count));
                continue;
            }
            // Diamonds fall through to the icon code below; a currency that is neither gold nor
            // diamonds is not shown.
            if (reward.subType != CURRENCY_DIAMOND) continue;
        }
        QMAwardIconNode* icon = QMAwardIconNode::create(reward.mainType, reward.subType, reward.count);
        if (!icon) continue;
        // shown counts placed icons only, so skipped rewards leave no gap. With shown = 5 the icon
        // goes to column 1 of row 1, at (115, -100).
        icon->setPosition(static_cast<float>((shown % 4) * 115), static_cast<float>(-(shown / 4) * 100));
        m_awards->addChild(icon);
        ++shown;
    }
    m_return->setEnabled(false);
    playAnimation(m_timeline, kOpenKey);
}

float QMSweepResultDialog::onOpen() {
    int sound = kOpenSound;
    ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &sound);
    return 0.0f;
}

void QMSweepResultDialog::showLevelUp() {
    if (m_oldLevel == m_newLevel) return;
    m_levelUp->setLevel(m_oldLevel, m_newLevel);
    m_levelUp->open();
}

void QMSweepResultDialog::onBtnReturnClick(engine::Ref*) {
    if (m_levelUp->isVisible()) m_levelUp->close();
    close();
}
