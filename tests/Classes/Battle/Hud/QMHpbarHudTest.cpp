// The unit HP bar on a running scene: buff icons counted by type and laid out through their
// timed moves, the delayed fade and a show that stops it, and a width change that keeps the
// fill.

#include <gtest/gtest.h>

#include "Classes/Battle/BattleFixture.h"
#include "Classes/Battle/Hud/QMHpbarHud.h"
#include "Classes/Battle/Hud/QMHudBuffIcon.h"

namespace {
using battletest::BattleFixture;

class HpbarHudTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        bar = QMHpbarHud::create();
        scene->addChild(bar);
    }
    std::vector<float> xs() const {
        std::vector<float> out;
        for (QMHudBuffIcon* icon : bar->getBuffIcons()) out.push_back(icon->getPositionX());
        return out;
    }
    QMHpbarHud* bar = nullptr;
};

TEST_F(HpbarHudTest, IconsAreCountedByTypeAndCloseUpWhenOneGoes) {
    for (int type : {2, 5, 3, 5, -1}) bar->addBuffIcon(type);
    EXPECT_EQ(xs(), (std::vector<float>{13, 39, 65}));
    EXPECT_EQ(bar->getBuffCount(5), 2);
    frames(20); // the fade-in lifts them 10 points
    EXPECT_FLOAT_EQ(bar->getBuffIcons()[0]->getPositionY(), 13.0f);

    bar->removeBuffIcon(5); // one of two: it stays
    EXPECT_EQ(xs(), (std::vector<float>{13, 39, 65}));
    bar->removeBuffIcon(2);
    EXPECT_EQ(xs(), (std::vector<float>{39, 65}));
    frames(18); // the others wait 0.3 s ...
    EXPECT_EQ(xs(), (std::vector<float>{39, 65}));
    frames(19); // ... then slide 26 points left in 0.3 s
    EXPECT_EQ(xs(), (std::vector<float>{13, 39}));
    bar->removeBuffIcon(7); // never shown: ignored
    bar->removeAllBuffIcon();
    EXPECT_TRUE(bar->getBuffIcons().empty());
    EXPECT_EQ(bar->getBuffCount(5), 0);
}

TEST_F(HpbarHudTest, AShowStopsTheDelayedFadeAndAWidthChangeKeepsTheFill) {
    EXPECT_EQ(bar->getBar()->getOpacity(), 0); // invisible until first shown
    bar->showHpbar();
    bar->hideHpbarDelay(1.0f);
    frames(70);
    EXPECT_LT(bar->getBar()->getOpacity(), 255);
    bar->showHpbar();
    EXPECT_EQ(bar->getBar()->getOpacity(), 255);
    frames(120);
    EXPECT_EQ(bar->getBar()->getOpacity(), 255);

    bar->setHpPercent(50);
    EXPECT_FLOAT_EQ(bar->getBar()->getContentSize().width, 48.0f);
    bar->setHpbarWidth(200);
    EXPECT_FLOAT_EQ(bar->getBar()->getContentSize().width, 98.0f);
    EXPECT_FLOAT_EQ(bar->getHpPercent(), 50.0f);
}
} // namespace
