/*
 * Builds one hero card from its layout and fills it from a hero record plus that hero's row in the
 * hero table. Both init overloads end in setInfo, which is also the call for a refill: it rebuilds
 * the stars from nothing and updates the other nodes in place. setInfo and showContent use the
 * node pointers unchecked, which holds because init fails unless all six were found.
 */
#include "Classes/BattleScene/HeroCard/QMHeroCardNode.h"

#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMHeroInfo.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextBase.h"

#include <string>

QMHeroCardNode* QMHeroCardNode::create(const PBHero* hero) {
    // init is overloaded, so the cast is needed to name the version that takes the record.
    return engine::makeAutoreleased<QMHeroCardNode>(
        static_cast<bool (QMHeroCardNode::*)(const PBHero*)>(&QMHeroCardNode::init), hero);
}

bool QMHeroCardNode::init() {
    if (!engine::ui::TableViewCell::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) {
        engine::logError("hero card: can not build %s", kLayoutFile);
        return false;
    }
    m_icon = root->findDescendantByName<engine::Sprite>("sp_icon");
    m_frame = root->findDescendantByName<engine::Sprite>("sp_card_frame");
    m_rangeType = root->findDescendantByName<engine::Sprite>("sp_range_type");
    m_levelBg = root->findDescendantByName<engine::Sprite>("sp_cardLevel_bg");
    m_levelText = root->findDescendantByName<engine::ui::TextBase>("lbl_heroLevel");
    m_stars = root->findDescendantByName("Node_Stars");
    if (!m_icon || !m_frame || !m_rangeType || !m_levelBg || !m_levelText || !m_stars) {
        engine::logError("%s: needs \"sp_icon\", \"sp_card_frame\", \"sp_range_type\", \"sp_cardLevel_bg\", "
                         "\"lbl_heroLevel\" and \"Node_Stars\"",
                         kLayoutFile);
        return false;
    }
    const engine::Size size = m_frame->getContentSize();
    setContentSize(size);
    // The root sits at half the frame's size: a 120 x 120 frame puts it at (60, 60).
    root->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    addChild(root, 0, "card");
    // Starts the card empty, so one made through init() alone shows no sample content of the
    // layout.
    setInfo(nullptr);
    return true;
}

bool QMHeroCardNode::init(const PBHero* hero) {
    if (!init()) return false;
    setInfo(hero);
    return true;
}

void QMHeroCardNode::showContent(bool show) {
    m_icon->setVisible(show);
    m_rangeType->setVisible(show);
    m_levelBg->setVisible(show);
    m_levelText->setVisible(show);
    m_stars->setVisible(show);
}

void QMHeroCardNode::setInfo(const PBHero* hero) {
    // A refilled card shows only its own hero's stars.
    m_stars->removeAllChildren();
    const Hero_Info* row = hero ? QMDataManager::getInstance()->m_HeroInfo->getInfoById(hero->heroid()) : nullptr;
    // A null hero and an id missing from the table both end in the empty card with id 0; only the
    // missing id is logged.
    if (!row) {
        if (hero) engine::logError("hero card: hero %d is not in the hero table", hero->heroid());
        m_heroId = 0;
        showContent(false);
        m_frame->setSpriteFrame("c_h_0.png");
        return;
    }
    // An earlier empty fill hid these nodes, so a refill has to show them again.
    showContent(true);
    m_heroId = hero->heroid();
    m_icon->setTexture(QMHeroLook::iconPicture(m_heroId));
    m_frame->setSpriteFrame(QMHeroLook::cardFrame(row->rare));
    if (const char* range = QMHeroLook::rangeIcon(row->atkRange)) m_rangeType->setSpriteFrame(range);
    m_levelText->setString(std::to_string(hero->level()));
    const int stars = hero->star();
    for (int i = 0; i < stars; ++i) {
        auto* star = engine::Sprite::createWithSpriteFrameName("c_info_star.png");
        if (!star) break;
        // Places the stars from right to left around x = 0: three stars land at 22.2, 0 and -22.2.
        // A star count of zero adds none.
        star->setPosition(engine::Vec2((stars - 1) * 0.5f * kStarPitch - i * kStarPitch, 0.0f));
        m_stars->addChild(star);
    }
}
