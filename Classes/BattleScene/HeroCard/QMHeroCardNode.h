#pragma once
// The square card of one hero: portrait, rarity frame, range icon, level and
// stars. It is the cell content of the prepare menus' hero lists and is filled
// in place by the opponent dialog and the tower screen.
//
//   auto* card = QMHeroCardNode::create(PlayerNetData::getInstance()->getHero(id));
//   card->setInfo(otherHero);   // refills it; null empties it
//   int touched = card->getHeroId();
//
// The card copies what it shows and keeps only the hero id: the record passed
// in is read during the call and may be gone the next frame (a fetch of the
// heroes replaces them all), so a list of cards keeps ids and looks each
// record up when it fills a card (PlayerRecordList).
//
// The card's content size is its frame's; the layout sits at its centre, so
// the card is anchored at its middle. A layout without the named nodes gives
// no card (create answers null, logged). Main thread only.

#include "engine/ui/TableViewCell.h"
#include "struct.pb.h"

namespace engine {
class Sprite;
namespace ui {
class TextBase;
}
} // namespace engine

class QMHeroCardNode : public engine::ui::TableViewCell {
public:
    static constexpr const char* kLayoutFile = "ui/CardHeroNode.csb";
    // Horizontal pitch of the star row, centred on the star node.
    static constexpr float kStarPitch = 22.2f;

    using PBHero = VevovOveDede::HttpMessage::PBHero;

    static QMHeroCardNode* create(const PBHero* hero);
    bool init() override;
    bool init(const PBHero* hero);

    void setInfo(const PBHero* hero);
    int getHeroId() const { return m_heroId; }

    engine::Sprite* getIcon() const { return m_icon; }
    engine::Sprite* getFrame() const { return m_frame; }
    engine::Sprite* getRangeType() const { return m_rangeType; }
    engine::Sprite* getLevelBg() const { return m_levelBg; }
    engine::ui::TextBase* getLevelText() const { return m_levelText; }
    engine::Node* getStars() const { return m_stars; }

private:
    void showContent(bool show);

    int m_heroId = 0;
    engine::Sprite* m_icon = nullptr;
    engine::Sprite* m_frame = nullptr;
    engine::Sprite* m_rangeType = nullptr;
    engine::Sprite* m_levelBg = nullptr;
    engine::ui::TextBase* m_levelText = nullptr;
    engine::Node* m_stars = nullptr;
};
