/*
 * Shows how far a hero's fragments have come, as a bar, a text and a glow. setHeroId stores the id
 * and calls refreshUI, which picks the case (top star, owned or not owned) and lets showFull set
 * texture and glow. The bar does not follow the player's data by itself, so refreshUI must be
 * called after fragments or stars change.
 */
#include "Classes/Screens/Hero/QMCardListFragBar.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Data/QMHeroInfo.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Screens/Hero/QMHeroFragRule.h"
#include "engine/layout/LayoutReader.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBase.h"

#include <cstdio>
#include <string>

QMCardListFragBar* QMCardListFragBar::create(int type) {
    return engine::makeAutoreleased<QMCardListFragBar>(&QMCardListFragBar::init, type);
}

bool QMCardListFragBar::init(int type) {
    if (!engine::Node::init()) return false;
    // The type chooses the layout here and, later in showFull, the texture and the glow animation.
    m_type = type;
    const char* file = type == 1 ? "ui/CardListFragBar.csb" : "ui/CardInfoFragBar.csb";
    engine::Node* root = engine::LayoutReader::createNode(file);
    LayoutNodes nodes(root, file);
    m_bar = nodes.find<engine::ui::LoadingBar>("bar_frag");
    m_text = nodes.find<engine::ui::TextBase>("lbl_frag");
    if (!nodes.complete()) return false;
    addChild(root);
    m_glow = SkeletonManager::getInstance()->createAnimation(kGlowJson, kGlowAtlas);
    if (m_glow) {
        m_glow->setVisible(false);
        m_bar->addChild(m_glow);
    }
    return true;
}

void QMCardListFragBar::setHeroId(int heroId) {
    m_heroId = heroId;
    refreshUI();
}

// Type 1 when full loads cl_fragbar_full.png, type 2 when not full ci_fragbar.png. The glow may be
// null if its animation could not be created; the texture is changed either way.
void QMCardListFragBar::showFull(bool full) {
    const std::string prefix = m_type == 1 ? "cl_fragbar" : "ci_fragbar";
    m_bar->loadTexture(prefix + (full ? "_full.png" : ".png"), engine::ui::TextureResType::PLIST);
    if (!m_glow) return;
    if (full) {
        m_glow->setAnimation(0, m_type == 1 ? "fragbar_1" : "fragbar_2", true);
    } else {
        m_glow->clearTracks();
    }
    m_glow->setVisible(full);
}

void QMCardListFragBar::refreshUI() {
    PlayerNetData* player = PlayerNetData::getInstance();
    const Hero_Info* row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(m_heroId);
    if (!row) return;
    const int frags = player->getFrag(m_heroId);
    char text[64];
    const auto* hero = player->getHero(m_heroId);
    // Six stars is the top, so there is no next cost to look up; the text gives the fragments held
    // instead. showFull has just started the glow, which is switched off again below because
    // nothing is left to do with them.
    if (hero && hero->star() >= 6) {
        showFull(true);
        m_bar->setPercent(100);
        std::snprintf(text, sizeof text, "已满星(%d)", frags);
        m_text->setString(text);
        if (m_glow) {
            m_glow->clearTracks();
            m_glow->setVisible(false);
        }
        return;
    }
    const int threshold = hero ? QMDataManager::getInstance()->m_GameConfig->getStarUpFragCost(hero->star())
                               : QMHeroFragRule::barUnlockThreshold(*row);
    // Below the threshold the percentage is rounded down: 25 of 40 gives 2500 / 40 = 62. The bar
    // thus reaches 100 only when the threshold is met.
    const bool full = frags >= threshold;
    showFull(full);
    // A threshold of 0 (a cost missing from the config) counts as reached, never as a division.
    m_bar->setPercent(full ? 100 : frags * 100 / threshold);
    // Only a hero not owned gets the summon text; an owned one keeps the numbers even when full,
    // such as 45/40.
    if (!hero && full) {
        m_text->setString("可召唤");
    } else {
        std::snprintf(text, sizeof text, "%d/%d", frags, threshold);
        m_text->setString(text);
    }
}
