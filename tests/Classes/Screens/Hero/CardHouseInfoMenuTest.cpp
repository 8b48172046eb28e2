/*
 * Checks the hero menu, its skill rows and the dialog that tells where to get equipment, by their
 * layout nodes. A test first fills the player's data, then gives the menu or dialog its hero, and
 * reads button states, texts and pictures back by node name. Requests stop at a fake backend, and
 * a test plays the server with answer(), after which both the player's data and the view are
 * checked. Slides, fades and scene changes need frames, so the step counts between checks matter.
 * The hero must exist before SetInfo(), because the view is filled from the player's data.
 */
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Screens/Equip/QMEquipListLayer.h"
#include "Classes/Screens/Hero/QMCardHouseGetEquipmentDialog.h"
#include "Classes/Screens/Hero/QMCardHouseInfoMenu.h"
#include "Classes/Screens/Hero/QMCardHouseSkillNode.h"
#include "Classes/Screens/Hero/QMCardHouseStarUpSuccessDialog.h"
#include "Classes/Screens/Hero/QMCardListScene.h"
#include "Classes/Screens/ScreensFixture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"

#include <string>

namespace {

// Each test gets a fresh player and scene from the base fixture. The menu is usually opened on its
// own; the arrow tests open it through the hero list, which knows the neighbours.
class InfoMenuTest : public screenstest::ScreensFixture {
protected:
    // The hero is set before the menu opens, and one frame runs so that it is in place when the
    // test looks. Returns null if creation fails, for the caller to assert on.
    QMCardHouseInfoMenu* openMenu(int heroId) {
        QMCardHouseInfoMenu* menu = QMCardHouseInfoMenu::create();
        if (!menu) return nullptr;
        scene->addChild(menu);
        menu->SetInfo(heroId);
        menu->open();
        director->stepFrames(1);
        return menu;
    }
    // Gives null when the named node is not a button.
    static engine::ui::Button* button(QMCardHouseInfoMenu* menu, const char* name) {
        return dynamic_cast<engine::ui::Button*>(menu->node(name));
    }
    static bool visible(QMCardHouseInfoMenu* menu, const std::string& name) { return menu->node(name)->isVisible(); }
};

// The level button depends on the level caps alone: at 90 it is off and its cost hidden, at the
// player's own level it is off with the cost still shown. Lack of gold takes away the point, not
// the button. The star button stays on below six stars even with no fragments; its point needs
// both fragments and gold, so 500 fragments with no gold show none.
TEST_F(InfoMenuTest, LevelAndStarButtonsFollowCapsPlayerLevelAndGold) {
    struct Case {
        const char* what;
        int level, star, playerLevel, frags;
        int64_t gold;
        bool lvEnabled, lvCost, lvPoint;
        const char* lvText;
        bool starEnabled, starPoint;
        const char* starText;
    };
    const Case cases[] = {
        {"at the highest level", 90, 3, 95, 0, 1000000, false, false, false, "已满级", true, false, "升星"},
        {"at the player's level", 30, 3, 30, 0, 1000000, false, true, false, "升级", true, false, "升星"},
        {"below it with gold", 10, 3, 30, 0, 1000000, true, true, true, "升级", true, false, "升星"},
        {"below it without gold", 10, 3, 30, 500, 0, true, true, false, "升级", true, false, "升星"},
        {"with fragments and gold for a star", 10, 2, 30, 20, 1000000, true, true, true, "升级", true, true, "升星"},
        {"at six stars", 10, 6, 30, 500, 1000000, true, true, true, "升级", false, false, "已满星"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same hero is added again for each case, so the earlier copy has to go first.
        player->m_Heroes.clear();
        addHero(10004, c.level, c.star);
        player->setFrag(10004, c.frags);
        player->m_BaseInfo->set_level(c.playerLevel);
        setGold(c.gold);
        QMCardHouseInfoMenu* menu = openMenu(10004);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(button(menu, "LvUpBt")->isEnabled(), c.lvEnabled);
        EXPECT_EQ(visible(menu, "lbl_lv_coin_cost"), c.lvCost);
        EXPECT_EQ(visible(menu, "sp_LvRp"), c.lvPoint);
        EXPECT_EQ(textOf(menu->node("LvUpBt")->getChildByName("Txt")), c.lvText);
        EXPECT_EQ(button(menu, "StarUpBt")->isEnabled(), c.starEnabled);
        EXPECT_EQ(visible(menu, "sp_StarRp"), c.starPoint);
        EXPECT_EQ(textOf(menu->node("StarUpBt")->getChildByName("Txt")), c.starText);
        // The star row holds one child per star.
        EXPECT_EQ(menu->node("StarNode")->getChildren().size(), static_cast<size_t>(c.star));
        // Removed so that menus of earlier cases don't pile up in the scene.
        menu->removeFromParent();
    }
}

TEST_F(InfoMenuTest, SkillRowsShowLockLevelNeedAndGold) {
    struct Case {
        int slot, skillLevel, heroLevel;
        int64_t gold;
        bool locked;
        const char* lockText;
        const char* needText;
        bool enabled, point;
    };
    // Taken from the game's own formula, so the cases sit exactly on the boundary whatever the
    // price is: cost3 is just enough, cost3 - 1 is one short.
    const int cost3 = QMUpgradeFunc::calSkillLevelUpNeedCoin(3);
    // The second and third slots open at hero levels 10 and 20, so a hero at 14 still finds the
    // third one locked. An open skill at level 3 needs hero level 15: at 14 the row names that
    // need and disables the button, at 15 the need disappears and gold decides the point.
    const Case cases[] = {
        {2, 0, 14, 1000000, true, "20级后开启", "", false, false},
        {1, 0, 5, 1000000, true, "10级后开启", "", false, false},
        {0, 3, 14, 1000000, false, "", "需要15级", false, false},
        {0, 3, 15, cost3, false, "", "", true, true},
        {0, 3, 15, cost3 - 1, false, "", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " level " << c.skillLevel << " hero " << c.heroLevel);
        player->m_Heroes.clear();
        // A hero starts with the first skill at 1 and the others at 0; the case then overrides its
        // own slot, so slot 0 with level 3 gives {3, 0, 0}.
        std::vector<int> levels = {1, 0, 0};
        levels[c.slot] = c.skillLevel;
        addHero(10004, c.heroLevel, 3, levels);
        setGold(c.gold);
        QMCardHouseSkillNode* row = QMCardHouseSkillNode::create();
        ASSERT_NE(row, nullptr);
        // The skill ids follow the slots, from 90013 for slot 0 to 90015 for slot 2.
        row->SetInfo(10004, 90013 + c.slot, c.slot);
        EXPECT_EQ(row->text("Locktxt")->isVisible(), c.locked);
        EXPECT_EQ(row->getLvUpButton()->isVisible(), !c.locked);
        if (c.locked) {
            EXPECT_EQ(textOf(row->text("Locktxt")), c.lockText);
            // A locked row has no need, cost or point worth checking.
            continue;
        }
        // An empty expected text means that the label must be hidden, not shown blank.
        EXPECT_EQ(row->text("NeedLv")->isVisible(), *c.needText != 0);
        if (*c.needText) {
            EXPECT_EQ(textOf(row->text("NeedLv")), c.needText);
        }
        EXPECT_EQ(row->getLvUpButton()->isEnabled(), c.enabled);
        EXPECT_EQ(row->getPoint()->isVisible(), c.point);
        // The unlocked cases all have skill level 3, so they share one price, and it is shown even
        // when the hero's level blocks the upgrade.
        EXPECT_EQ(textOf(row->text("GoldTxt")), std::to_string(cost3));
    }
}

TEST_F(InfoMenuTest, ASkillTapWithoutGoldToastsAndSendsNothing) {
    // Hero level 20 is above the 15 that skill level 3 needs, so gold is the one thing missing.
    addHero(10004, 20, 3, {3});
    setGold(0);
    QMCardHouseSkillNode* row = QMCardHouseSkillNode::create();
    row->SetInfo(10004, 90013, 0);
    scene->addChild(row);
    director->stepFrames(1);
    // Counted just before the tap, so requests sent earlier don't matter.
    const size_t posted = backend.posts.size();
    row->onClickSkillLvUp();
    EXPECT_EQ(backend.posts.size(), posted);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"金币不足。"}));
}

TEST_F(InfoMenuTest, ArrowsWalkOnlyTheOwnedHeroes) {
    addHero(10005, 10, 3);
    addHero(10004, 10, 3);
    addHero(10003, 10, 3);
    // The menu is opened through the list here, so the arrows have an order to walk: 10005, 10004,
    // 10003.
    QMCardListScene* list = QMCardListScene::createScene();
    run(list);
    list->openInfoMenu(10005);
    QMCardHouseInfoMenu* menu = list->getInfoMenu();
    ASSERT_NE(menu, nullptr);
    // Reads both arrows afresh at each call, left first. An arrow is hidden at its end of the
    // walk.
    const auto arrows = [&] { return std::make_pair(visible(menu, "LeftBt"), visible(menu, "RightBt")); };
    EXPECT_EQ(arrows(), std::make_pair(false, true));
    menu->onClickRight();
    EXPECT_EQ(menu->getHeroId(), 10004);
    EXPECT_EQ(arrows(), std::make_pair(true, true));
    menu->onClickRight();
    EXPECT_EQ(menu->getHeroId(), 10003);
    EXPECT_EQ(arrows(), std::make_pair(true, false));
    menu->onClickRight();
    EXPECT_EQ(menu->getHeroId(), 10003); // never into the heroes not owned
    // Two steps lead from 10003 back to 10005; the third must stop there and not wrap round.
    menu->onClickLeft();
    menu->onClickLeft();
    menu->onClickLeft();
    EXPECT_EQ(menu->getHeroId(), 10005);
}

TEST_F(InfoMenuTest, WithOneOwnedHeroTheRightArrowKeepsIt) {
    addHero(10004, 10, 3);
    QMCardListScene* list = QMCardListScene::createScene();
    run(list);
    list->openInfoMenu(10004);
    QMCardHouseInfoMenu* menu = list->getInfoMenu();
    EXPECT_FALSE(visible(menu, "LeftBt"));
    // The right arrow stays visible with a single hero, unlike at the end of a longer walk, so the
    // tap itself must do nothing.
    EXPECT_TRUE(visible(menu, "RightBt"));
    menu->onClickRight();
    EXPECT_EQ(menu->getHeroId(), 10004);
}

TEST_F(InfoMenuTest, RepliesRefreshOnSuccessAndToastTheShortages) {
    addHero(10004, 10, 2);
    player->setFrag(10004, 50);
    QMCardHouseInfoMenu* menu = openMenu(10004);
    ASSERT_NE(menu, nullptr);
    // Kept now because the star-up dialog later has to show the power from before the change.
    const std::string powerBefore = textOf(menu->node("lbl_ce"));

    menu->onClickLvUp();
    auto levelUp = lastRequest<screenstest::pb::ReqHeroLevelUpData>(35);
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(levelUp->heroid(), 10004);
    EXPECT_EQ(levelUp->count(), 1);
    // Code 103 is the refusal for lack of gold: the player is told and the level stays at 10.
    answer({transporttest::response(35, 103)});
    EXPECT_EQ(toasts(), (std::vector<std::string>{"金币不足。"}));
    EXPECT_EQ(textOf(menu->node("lbl_lv")), "10级");

    menu->onClickStarUp();
    ASSERT_NE(lastRequest<screenstest::pb::ReqHeroStarUpData>(36), nullptr);
    // The reply carries the new state, three stars and 30 fragments left of the 50, and the hero
    // is updated from it.
    screenstest::pb::OnReqHeroStarUpData starUp;
    starUp.set_heroid(10004);
    starUp.set_star(3);
    starUp.set_leftfrag(30);
    answer({transporttest::response(36, 0, &starUp)});
    EXPECT_EQ(player->getHero(10004)->star(), 3);
    EXPECT_EQ(menu->node("StarNode")->getChildren().size(), 3u);
    QMCardHouseStarUpSuccessDialog* dialog = menu->getStarUpDialog();
    EXPECT_TRUE(dialog->isOpen());
    // The old value must be read before the reply changes the hero; otherwise both columns would
    // show the new power.
    EXPECT_EQ(textOf(dialog->getOld(0)), powerBefore);
    EXPECT_EQ(textOf(dialog->getNew(0)), std::to_string(player->getHeroValue(10004).power));
    // Without this check the two comparisons above would prove nothing if the star had left the
    // power unchanged.
    EXPECT_NE(textOf(dialog->getNew(0)), powerBefore);

    // An equipment reply with a refusal leaves the menu as it was.
    const std::string lv = textOf(menu->node("lbl_lv"));
    auto change = std::make_unique<screenstest::pb::ReqChangeEquipData>();
    change->set_heroid(10004);
    // Sent straight through http() and not by a tap, so what is tested is how the open menu takes
    // the reply.
    http()->send(screenstest::pb::ReqChangeEquip, std::move(change), true);
    answer({transporttest::response(38, 1004)});
    EXPECT_EQ(textOf(menu->node("lbl_lv")), lv);
}

TEST_F(InfoMenuTest, SlotsOpenSwitchAndCloseTheSidePanel) {
    addHero(10004, 10, 3);
    // The weapon is worn by the hero at level 3, while the armour below belongs to no one. That
    // gives one filled slot, one empty slot with a piece that fits, and one with nothing to offer.
    addEquip("w1", 61012, 3, 10004);
    addEquip("a1", 61021);
    QMCardHouseInfoMenu* menu = openMenu(10004);
    menu->SwitchPanel(2);
    // The worn weapon shows its level; the empty armour slot marks the unworn armour that fits.
    EXPECT_EQ(textOf(menu->node("lbl_lv_1")), "+3");
    EXPECT_FALSE(visible(menu, "sp_canflag_1"));
    EXPECT_TRUE(visible(menu, "sp_canflag_2"));
    EXPECT_FALSE(visible(menu, "sp_canflag_3"));

    menu->onClickEquip(2);
    EXPECT_TRUE(menu->isEquipListOpen());
    EXPECT_EQ(menu->getListSlot(), 2);
    ASSERT_NE(menu->getEquipList(), nullptr);
    ASSERT_EQ(menu->getEquipList()->getList().size(), 1u);
    EXPECT_EQ(menu->getEquipList()->getList()[0], "a1");
    // Lets the opening slide finish, so the running actions counted below come from the next tap.
    director->stepFrames(20);
    // The same slot again: the list refreshes in place, nothing slides.
    menu->onClickEquip(2);
    EXPECT_EQ(menu->node("EquipPanel")->getNumberOfRunningActions(), 0u);
    // Another slot: the old list leaves as a picture, the new one slides in; a worn piece also shows its card.
    menu->onClickEquip(1);
    EXPECT_EQ(menu->getListSlot(), 1);
    // The picture is a render texture placed in the main panel for the length of the slide; it
    // must be gone afterwards, or pictures would collect there with each switch.
    EXPECT_EQ(childrenOf<engine::RenderTexture>(menu->node("MainPanel")).size(), 1u);
    EXPECT_EQ(menu->node("EquipPanel")->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(textOf(menu->node("txt_title")), "选择武器");
    director->stepFrames(20);
    EXPECT_TRUE(childrenOf<engine::RenderTexture>(menu->node("MainPanel")).empty());

    // The base tab closes the side panel with its short slide.
    menu->SwitchPanel(1);
    // The list counts as closed at once, but its panel stays visible until the slide has run,
    // which the seven frames below cover.
    EXPECT_FALSE(menu->isEquipListOpen());
    EXPECT_TRUE(visible(menu, "EquipPanel"));
    director->stepFrames(7);
    EXPECT_FALSE(visible(menu, "EquipPanel"));
}

TEST_F(InfoMenuTest, TheHighlightSitsOnTheFrameOfTheTappedSlot) {
    addHero(10004, 10, 3);
    QMCardHouseInfoMenu* menu = openMenu(10004);
    ASSERT_NE(menu, nullptr);
    menu->SwitchPanel(2);
    // Each slot frame's place in the layout plus the highlight's offset (230, 414).
    struct Case {
        int slot;
        engine::Vec2 at;
    };
    // Taking slot 3 as an example, a frame at (-120, -80) plus the offset gives (110, 334). The
    // order is mixed and no slot repeats, so the highlight has to move at each tap.
    for (const Case& c :
         std::vector<Case>{{3, {110, 334}}, {1, {110, 554}}, {2, {110, 444}}, {5, {350, 389}}, {4, {350, 499}}}) {
        SCOPED_TRACE(c.slot);
        // A real touch and not a direct call, so the link from each button to its slot number is
        // tested as well.
        ASSERT_TRUE(touch->tapNode(menu->node("btn_" + std::to_string(c.slot))));
        EXPECT_EQ(menu->getListSlot(), c.slot);
        EXPECT_TRUE(visible(menu, "sp_c_highlight"));
        EXPECT_FLOAT_EQ(menu->node("sp_c_highlight")->getPositionX(), c.at.x);
        EXPECT_FLOAT_EQ(menu->node("sp_c_highlight")->getPositionY(), c.at.y);
        // The slide from this tap is finished before the next one.
        director->stepFrames(20);
    }
}

TEST_F(InfoMenuTest, ANewHeroIsClearedOnceWithoutTheLoadingCircle) {
    addHero(10004, 10, 3).set_isnew(true);
    addHero(10005, 10, 3);
    QMCardHouseInfoMenu* menu = openMenu(10004);
    ASSERT_NE(menu, nullptr);
    // Opening the menu is enough to send this; no tap is needed.
    auto request = lastRequest<screenstest::pb::ReqClearHeroNewData>(41);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->heroid(), 10004);
    // The request runs in the background, so the player must not be stopped by the loading circle.
    EXPECT_EQ(ui.loadingAdds, 0);
    answer({transporttest::response(41, 0)});
    EXPECT_FALSE(player->getHero(10004)->isnew());

    const size_t posted = backend.posts.size();
    // Showing the cleared hero again, then one that was never new, must not post anything.
    menu->SetInfo(10004);
    menu->SetInfo(10005);
    EXPECT_EQ(backend.posts.size(), posted) << "neither hero is new any more";
}

TEST_F(InfoMenuTest, TheDescriptionGrowsFromTheInfoButtonAndATouchFadesItAway) {
    addHero(10004, 10, 3);
    QMCardHouseInfoMenu* menu = openMenu(10004);
    ASSERT_NE(menu, nullptr);
    engine::Node* image = menu->node("img_desc");
    EXPECT_FALSE(visible(menu, "DescPanel"));
    ASSERT_TRUE(touch->tapNode(menu->node("btn_info")));
    EXPECT_TRUE(visible(menu, "DescPanel"));
    EXPECT_EQ(textOf(menu->node("lbl_desc")), "墨影是一位近战英雄。");
    // These are the starting values, read before the animation has run: small, transparent and at
    // the button.
    EXPECT_EQ(image->getPosition(), engine::Vec2(80, 590));
    EXPECT_FLOAT_EQ(image->getScale(), 0.15f);
    EXPECT_EQ(image->getOpacity(), 0);
    // At 60 frames a second 21 frames make 0.35 seconds, just past the end of the animation.
    director->stepFrames(21); // 0.33 s
    EXPECT_FLOAT_EQ(image->getScale(), 1.0f);
    EXPECT_EQ(image->getOpacity(), 255);

    // A touch anywhere on the panel (here its corner, away from the picture) puts it away.
    auto* panel = dynamic_cast<engine::ui::Widget*>(menu->node("DescPanel"));
    ASSERT_NE(panel, nullptr);
    touch->tap(panel->convertToWorldSpace(engine::Vec2(5, 5)));
    // Touches are switched off as soon as the fade begins, so a second touch can't start it again.
    // The panel itself is hidden when the fade ends.
    EXPECT_FALSE(panel->isTouchEnabled());
    EXPECT_TRUE(visible(menu, "DescPanel"));
    // Ten frames land in the middle of the fade, and twelve more take it past its end.
    director->stepFrames(10);
    EXPECT_LT(image->getOpacity(), 255);
    director->stepFrames(12);
    EXPECT_FALSE(visible(menu, "DescPanel"));
}

class GetEquipmentDialogTest : public screenstest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/common.plist");
        screenstest::StandInScene::registerAs("WorldMapScene");
        screenstest::StandInScene::registerAs("GashponScene");
        addHero(10004, 10, 3); // fights in melee: the melee pieces are its own
        dialog = engine::makeAutoreleased<QMCardHouseGetEquipmentDialog>();
        ASSERT_NE(dialog, nullptr);
        scene->addChild(dialog, 10);
        dialog->open();
        director->stepFrames(30);
    }
    void TearDown() override {
        QMUIManager::clearRegistrations();
        ScreensFixture::TearDown();
    }
    // Adds the record of one normal story stage. A stage without a record counts as not yet open.
    void stage(int chapter, int stage, int state) {
        screenstest::pb::PBStageRecord r;
        r.set_storytype(STORY_NORMAL);
        r.set_chapterid(chapter);
        r.set_stageid(stage);
        r.set_stagestate(state);
        player->addStageRecord(r);
    }
    // Looks inside a named parent, since names as short as Sp or Btn don't tell which part of the
    // dialog is meant.
    engine::Node* node(const char* parent, const char* name) const {
        return dialog->findDescendantByName(parent)->findDescendantByName(name);
    }
    screenstest::StandInScene* entered() {
        director->stepFrames(1);
        return dynamic_cast<screenstest::StandInScene*>(director->getRunningScene());
    }
    QMCardHouseGetEquipmentDialog* dialog = nullptr;
};

TEST_F(GetEquipmentDialogTest, AStageNotYetOpenIsNamedButCannotBeEntered) {
    // No stage has been recorded, so there is no open stage to choose and the dialog falls back to
    // the first one that drops the piece.
    dialog->setInfo(10004, EQUIP_WEAPON);
    EXPECT_TRUE(showsFrame(dialog->findDescendantByName("EquipmentIcon"), "c_equip_weapon.png"));
    // The first story stage to drop a melee weapon again: 1-1, with the rarity-2 sword.
    EXPECT_EQ(textOf(dialog->getLevelText()), "简单 1-1");
    EXPECT_EQ(textOf(dialog->getNameText()), "1-1");
    EXPECT_TRUE(showsFrame(node("LevelNode", "Sp"), "c_e_2.png"));
    EXPECT_FALSE(dialog->getLevelButton()->isEnabled());
    // The touch is delivered even though the button is disabled; what matters is that no scene
    // follows.
    ASSERT_TRUE(touch->tapNode(dialog->getLevelButton()));
    EXPECT_EQ(entered(), nullptr);
}

TEST_F(GetEquipmentDialogTest, TheLastOpenStageThatDropsThePieceLeadsToTheMapAtIt) {
    // Stage 1-1 drops a weapon too, as the test above shows, but with 1-3 open the later stage
    // must win. Open is enough; it need not be passed.
    stage(110001, 1, STAGE_PASSED);
    stage(110001, 2, STAGE_PASSED);
    stage(110001, 3, STAGE_OPEN);
    dialog->setInfo(10004, EQUIP_WEAPON);
    EXPECT_EQ(textOf(dialog->getLevelText()), "简单 1-3");
    EXPECT_TRUE(showsFrame(node("LevelNode", "Sp"), "c_e_4.png"));
    ASSERT_TRUE(dialog->getLevelButton()->isEnabled());
    ASSERT_TRUE(touch->tapNode(dialog->getLevelButton()));
    screenstest::StandInScene* map = entered();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getName(), "WorldMapScene");
    // The map is handed the story type, chapter and stage, in that order, so it can open at the
    // right place.
    EXPECT_EQ(map->state, (std::vector<int>{STORY_NORMAL, 110001, 3}));
}

TEST_F(GetEquipmentDialogTest, ASlotNoStageDropsLeavesOnlyTheGachaAndTheClose) {
    dialog->setInfo(10004, EQUIP_BOOTS);
    EXPECT_TRUE(showsFrame(dialog->findDescendantByName("EquipmentIcon"), "c_equip_shoe.png"));
    // With no stage to name, both texts are emptied and the button is disabled, which leaves no
    // way to the map.
    EXPECT_EQ(textOf(dialog->getLevelText()), "");
    EXPECT_EQ(textOf(dialog->getNameText()), "");
    EXPECT_FALSE(dialog->getLevelButton()->isEnabled());

    ASSERT_TRUE(touch->tapNode(node("JiuGuanNode", "Btn")));
    screenstest::StandInScene* gacha = entered();
    ASSERT_NE(gacha, nullptr);
    EXPECT_EQ(gacha->getName(), "GashponScene");
}

TEST_F(GetEquipmentDialogTest, CloseHidesIt) {
    ASSERT_TRUE(touch->tapNode(dialog->findDescendantByName("CloseBtn")));
    // Hiding is animated as well, so the state is read after the frames have run.
    director->stepFrames(30);
    EXPECT_FALSE(dialog->isOpen());
}

} // namespace
