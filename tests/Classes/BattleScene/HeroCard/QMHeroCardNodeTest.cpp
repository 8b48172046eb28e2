/*
 * Feeds hand-built hero records to the hero card and reads its parts back: the reported id, the
 * frame and range sprites, the level text, the icon and the star row. A record reaches the card
 * through create or through a later setInfo, and the stars must follow the same spacing on both
 * paths. A null record and an id with no table row both have to give a usable but empty card that
 * reports id 0, not a failed create.
 */
#include "Classes/BattleScene/HeroCard/QMHeroCardNode.h"

#include "HeroCardFixture.h"
#include "engine/ui/TextBase.h"

#include <vector>

namespace {

using PBHero = VevovOveDede::HttpMessage::PBHero;

// Only id, level and star are set, so the frame and range names expected of a card have to come
// from the table row for the id.
PBHero hero(int id, int level, int star) {
    PBHero record;
    record.set_heroid(id);
    record.set_level(level);
    record.set_star(star);
    return record;
}

std::vector<float> starXs(engine::Node* stars) {
    std::vector<float> xs;
    for (engine::Node* star : stars->getChildren()) xs.push_back(star->getPosition().x);
    return xs;
}

class HeroCardTest : public herocardtest::HeroCardFixture {};

TEST_F(HeroCardTest, AnEmptyCardShowsOnlyTheBlankFrame) {
    QMHeroCardNode* card = QMHeroCardNode::create(nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getHeroId(), 0);
    EXPECT_TRUE(showsFrame(card->getFrame(), "c_h_0.png"));
    for (engine::Node* part :
         {static_cast<engine::Node*>(card->getIcon()), static_cast<engine::Node*>(card->getRangeType()),
          static_cast<engine::Node*>(card->getLevelBg()), static_cast<engine::Node*>(card->getLevelText()),
          card->getStars()})
        EXPECT_FALSE(part->isVisible());
    // The card is as big as its frame and centred on it.
    EXPECT_EQ(card->getContentSize(), card->getFrame()->getContentSize());
    EXPECT_EQ(card->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(HeroCardTest, FrameAndRangeFollowTheHeroRow) {
    struct Case {
        int heroId;
        const char* frame;
        const char* range;
    };
    // Rarity 1 and 2 share the plain frame; 3 to 5 have their own.
    const Case cases[] = {
        {10001, "c_h_2.png", "c_icon_yinxiong_jin.png"},   {10002, "c_h_2.png", "c_icon_yinxiong_zhong.png"},
        {10003, "c_h_3.png", "c_icon_yinxiong_yuan.png"},  {10004, "c_h_4.png", "c_icon_yinxiong_jin.png"},
        {10005, "c_h_5.png", "c_icon_yinxiong_zhong.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroId);
        const PBHero record = hero(c.heroId, 12, 2);
        QMHeroCardNode* card = QMHeroCardNode::create(&record);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getHeroId(), c.heroId);
        EXPECT_TRUE(showsFrame(card->getFrame(), c.frame));
        EXPECT_TRUE(showsFrame(card->getRangeType(), c.range));
        EXPECT_EQ(card->getLevelText()->getString(), "12");
        EXPECT_TRUE(card->getIcon()->isVisible());
    }
}

TEST_F(HeroCardTest, StarsAreCentredAndARefilledCardKeepsOnlyItsOwn) {
    const PBHero five = hero(10005, 30, 5);
    QMHeroCardNode* card = QMHeroCardNode::create(&five);
    ASSERT_NE(card, nullptr);
    const std::vector<float> xs = starXs(card->getStars());
    // Stars sit 22.2 apart around 0, so star i of n is expected at ((n - 1) / 2 - i) * 22.2: with
    // five, star 0 is at 2 * 22.2 = 44.4. The first child is the rightmost star.
    const std::vector<float> expected = {44.4f, 22.2f, 0.0f, -22.2f, -44.4f};
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f);

    const PBHero two = hero(10002, 3, 2);
    // Refilling the same node must drop the five old stars; the two new ones then lie half a
    // spacing, 11.1, either side of 0.
    card->setInfo(&two);
    const std::vector<float> refilled = starXs(card->getStars());
    ASSERT_EQ(refilled.size(), 2u);
    EXPECT_NEAR(refilled[0], 11.1f, 1e-4f);
    EXPECT_NEAR(refilled[1], -11.1f, 1e-4f);

    card->setInfo(nullptr);
    EXPECT_TRUE(card->getStars()->getChildren().empty());
    EXPECT_EQ(card->getHeroId(), 0);
}

TEST_F(HeroCardTest, AHeroMissingFromTheTableGivesAnEmptyCard) {
    // The record itself is filled in, so the 0 expected below shows that the card does not keep an
    // id it cannot look up.
    const PBHero stranger = hero(99999, 5, 3);
    QMHeroCardNode* card = QMHeroCardNode::create(&stranger);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getHeroId(), 0);
    EXPECT_FALSE(card->getIcon()->isVisible());
    EXPECT_TRUE(card->getStars()->getChildren().empty());
}

} // namespace
