/*
 * Drives the equipment enhance menu with hand-made equipment and scripted replies, checking the
 * material slots, the preview and the request that is sent. Each test first fills the player's
 * equipment, then opens the menu on a target and picks pieces through the list's icons or the
 * automatic choice. Two views of the choice have to agree throughout: the ordered slots and the
 * list's set of selected pieces, from which the preview is worked out. Server answers are fed in
 * by hand, so a test that plays a reply must also make the changes to the player state that come
 * before it.
 */
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Screens/Equip/QMEquipEnhanceMenu.h"
#include "Classes/Screens/Equip/QMEquipIconNode.h"
#include "Classes/Screens/Equip/QMEquipInfoDialog.h"
#include "Classes/Screens/Equip/QMEquipListLayer.h"
#include "Classes/Screens/ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"

#include <array>
#include <string>
#include <vector>

namespace {

class EnhanceMenuTest : public screenstest::ScreensFixture {
protected:
    // The target has to be among the player's equipment before this is called. The menu is opened
    // first, then given its target, and 20 frames let it settle before icons are looked up.
    QMEquipEnhanceMenu* openMenu(const std::string& target) {
        QMEquipEnhanceMenu* menu = QMEquipEnhanceMenu::create();
        if (!menu) return nullptr;
        scene->addChild(menu);
        menu->enableCloseToRemove();
        menu->open();
        menu->setEnhanceUID(target);
        director->stepFrames(20);
        return menu;
    }
    // Taps a piece of the menu's list as the player would.
    static void choose(QMEquipEnhanceMenu* menu, const std::string& uid) {
        // Only icons currently on screen can be found, so a piece scrolled out of view fails here
        // by name.
        QMEquipIconNode* icon = menu->getList()->iconOnScreen(uid);
        ASSERT_NE(icon, nullptr) << uid;
        menu->onEquipListIconClick(icon);
    }
    // Copies the slots into a plain vector so that a whole row can be compared at once. A free
    // slot is an empty string, and the row keeps its length of six.
    static std::vector<std::string> slots(QMEquipEnhanceMenu* menu) {
        std::vector<std::string> out;
        for (const std::string& uid : menu->getMaterials()) out.push_back(uid);
        return out;
    }
    // A level-29 rarity-3 target with no experience inside its level.
    void maxedOutSoon() {
        int exp = 0;
        // Stored experience is a running total, not the part inside the current level. The
        // rarity-3 steps are 150, 300, 450 and so on, so 29 levels add up to 150 x 435 = 65250,
        // which puts the target at the very start of level 29.
        for (int level = 0; level < 29; ++level) exp += 150 * (level + 1);
        addEquip("target", 61013, 29, 0, false, 100, exp);
    }
};

TEST_F(EnhanceMenuTest, SlotsFillInOrderPackOnRemovalAndRefuseASeventh) {
    addEquip("target", 61013);
    // Seven pieces for six slots, so that one is left over to be refused.
    for (int i = 0; i < 7; ++i) addEquip("m" + std::to_string(i), 61011, 0, 0, false, 50 - i);
    QMEquipEnhanceMenu* menu = openMenu("target");
    ASSERT_NE(menu, nullptr);
    for (const char* uid : {"m0", "m1", "m2"}) choose(menu, uid);
    EXPECT_EQ(slots(menu), (std::vector<std::string>{"m0", "m1", "m2", "", "", ""}));
    EXPECT_TRUE(menu->getRemoveButton(2)->isVisible());

    // Removing the first slot moves the later ones forward, so there is never a gap. The icon and
    // remove button of the third slot, now empty, must disappear, and the list must drop the mark
    // on m0.
    menu->onClickRemoveBtn(0);
    EXPECT_EQ(slots(menu), (std::vector<std::string>{"m1", "m2", "", "", "", ""}));
    EXPECT_EQ(menu->getMaterialIcon(0)->getUID(), "m1");
    EXPECT_FALSE(menu->getMaterialIcon(2)->isVisible());
    EXPECT_FALSE(menu->getRemoveButton(2)->isVisible());
    EXPECT_EQ(menu->getList()->getSelected(), (std::unordered_set<std::string>{"m1", "m2"}));
    EXPECT_FALSE(menu->getList()->iconOnScreen("m0")->isSelectedShown());

    // A piece that comes back takes the next free slot, not the one it had: m0 lands third, behind
    // m1 and m2.
    for (const char* uid : {"m0", "m3", "m4", "m5"}) choose(menu, uid);
    EXPECT_EQ(slots(menu), (std::vector<std::string>{"m1", "m2", "m0", "m3", "m4", "m5"}));
    // The refused seventh piece must not stay marked in the list either, or the selection would
    // hold more than the slots do.
    choose(menu, "m6");
    EXPECT_EQ(toasts(), (std::vector<std::string>{"最多只能选择6件素材！"}));
    EXPECT_EQ(menu->getList()->getSelected().count("m6"), 0u);
    // Tapping a chosen piece again gives its slot back.
    choose(menu, "m2");
    EXPECT_EQ(slots(menu), (std::vector<std::string>{"m1", "m0", "m3", "m4", "m5", ""}));
    // Every tap shows the piece's card as a material (lock only).
    auto dialogs = childrenOf<QMEquipInfoDialog>(menu);
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back()->getMode(), 3);
}

TEST_F(EnhanceMenuTest, TheAutomaticChoiceTakesTheCheapestFreePiecesAndLeavesTheRestFree) {
    addHero(10004, 10, 3);
    addEquip("target", 61013);
    addEquip("z_low", 61011, 0);
    addEquip("b_purple", 61014, 0);
    addEquip("a_low_lv3", 61011, 3);
    addEquip("a_low", 61011, 0);
    addEquip("locked", 61011, 0, 0, true);
    addEquip("worn", 61012, 0, 10004);
    QMEquipEnhanceMenu* menu = openMenu("target");
    // This hand-picked piece would be first if the automatic choice only filled the gaps. It ends
    // up third, which shows that the slots are rebuilt from the start.
    choose(menu, "a_low_lv3"); // replaced by the automatic choice
    menu->onClickAutoBtn();
    // The two level-0 pieces come first, ordered by uid, then the level-3 one, then the purple
    // one. The locked piece and the one worn by hero 10004 are passed over although two slots stay
    // free.
    EXPECT_EQ(slots(menu), (std::vector<std::string>{"a_low", "z_low", "a_low_lv3", "b_purple", "", ""}));
    EXPECT_EQ(menu->getList()->getSelected().size(), 4u);
    EXPECT_FALSE(menu->getMaterialIcon(4)->isVisible());
    EXPECT_TRUE(menu->getOkButton()->isEnabled());
}

TEST_F(EnhanceMenuTest, TheAutomaticChoiceAfterHandChoicesSelectsEveryPieceItPutsInASlot) {
    addEquip("target", 61013); // rarity 3, level 0: 150 to the next level
    addEquip("z_low", 61011); // rarity 1, level 0: 10 exp for 100 coins
    addEquip("a_low", 61011);
    addEquip("b_fine", 61012); // rarity 2, level 0: 20 exp for 200 coins
    QMEquipEnhanceMenu* menu = openMenu("target");
    ASSERT_NE(menu, nullptr);
    choose(menu, "z_low");
    choose(menu, "a_low");
    ASSERT_EQ(slots(menu), (std::vector<std::string>{"z_low", "a_low", "", "", "", ""}));

    // Two of the three pieces are already selected by hand. They have to stay selected when they
    // are placed again, since a plain toggle would switch them off while they still fill a slot.
    menu->onClickAutoBtn();
    EXPECT_EQ(slots(menu), (std::vector<std::string>{"a_low", "z_low", "b_fine", "", "", ""}));
    EXPECT_EQ(menu->getList()->getSelected(), (std::unordered_set<std::string>{"a_low", "z_low", "b_fine"}));
    for (const char* uid : {"a_low", "z_low", "b_fine"})
        EXPECT_TRUE(menu->getList()->iconOnScreen(uid)->isSelectedShown()) << uid;
    // Experience is 10 + 10 + 20 = 40 against the 150 needed, and the cost is 100 + 100 + 200 =
    // 400.
    EXPECT_EQ(textOf(menu->label("lbl_exp")), "40 / 150");
    EXPECT_EQ(textOf(menu->label("lbl_cost")), "400");

    // The next preview comes from the list's selection: it still counts both low pieces.
    menu->onClickRemoveBtn(2);
    EXPECT_EQ(textOf(menu->label("lbl_exp")), "20 / 150");
    EXPECT_EQ(textOf(menu->label("lbl_cost")), "200");
    // With no purple piece among the materials the request goes out at once, without a question,
    // and lists them in slot order.
    menu->onClickEnhanceBtn();
    auto request = lastRequest<screenstest::pb::ReqEnhanceEquiopData>(43);
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(request->materials_size(), 2);
    EXPECT_EQ(request->materials(0), "a_low");
    EXPECT_EQ(request->materials(1), "z_low");
}

TEST_F(EnhanceMenuTest, APieceLockedWhileChosenLeavesItsSlotAndThePreview) {
    addEquip("target", 61013);
    for (const char* uid : {"m0", "m1", "m2"}) addEquip(uid, 61011);
    QMEquipEnhanceMenu* menu = openMenu("target");
    ASSERT_NE(menu, nullptr);
    for (const char* uid : {"m0", "m1", "m2"}) choose(menu, uid);
    // Three pieces at 100 coins each. The figure drops by 100 when one of them leaves.
    ASSERT_EQ(textOf(menu->label("lbl_cost")), "300");
    // Sends a lock request and then answers it by hand, so the menu hears the reply as it would in
    // play. A code other than 0 stands for a refusal, even though the reply still carries the
    // wanted lock state.
    const auto lockReply = [this](const std::string& uid, bool locked, int code) {
        auto body = std::make_unique<screenstest::pb::ReqLockEquipData>();
        body->set_uid(uid);
        body->set_lockorunlock(locked ? 1 : 0);
        http()->send(screenstest::pb::ReqLockEquip, std::move(body), true);
        screenstest::pb::OnReqLockEquipData reply;
        reply.set_uid(uid);
        reply.set_islock(locked);
        answer({transporttest::response(42, code, &reply)});
    };
    struct Case {
        const char* name;
        std::string uid;
        bool locked;
        int code;
        std::vector<std::string> slots;
        const char* cost;
    };
    // The cases share one menu and run in this order. The first two must change nothing, so the
    // last still starts with all three pieces; it takes out m1 and moves m2 up.
    for (const Case& c : std::vector<Case>{
             {"a refused lock", "m1", true, 1001, {"m0", "m1", "m2", "", "", ""}, "300"},
             {"an unlock", "m1", false, 0, {"m0", "m1", "m2", "", "", ""}, "300"},
             {"the lock of a chosen piece", "m1", true, 0, {"m0", "m2", "", "", "", ""}, "200"},
         }) {
        SCOPED_TRACE(c.name);
        lockReply(c.uid, c.locked, c.code);
        EXPECT_EQ(slots(menu), c.slots);
        EXPECT_EQ(textOf(menu->label("lbl_cost")), c.cost);
    }
    EXPECT_EQ(menu->getList()->getSelected(), (std::unordered_set<std::string>{"m0", "m2"}));
    EXPECT_FALSE(menu->getList()->iconOnScreen("m1")->isSelectedShown());
    EXPECT_FALSE(menu->getMaterialIcon(2)->isVisible());
}

TEST_F(EnhanceMenuTest, MaterialsReachingTheNextLevelExactlyPreviewItsEmptyBar) {
    addEquip("target", 61013);
    addEquip("m", 61013, 4); // gives 150, exactly the first level's need
    QMEquipEnhanceMenu* menu = openMenu("target");
    EXPECT_EQ(textOf(menu->label("lbl_exp")), "0 / 150");
    EXPECT_FALSE(menu->getOkButton()->isEnabled());
    EXPECT_FALSE(menu->label("lbl_level_new")->isVisible());
    choose(menu, "m");
    // 150 is exactly the need of level 0, so the preview is already at level 1 with nothing inside
    // it. The preview bar is therefore at 0, and the bar for the current level is hidden along
    // with its light.
    EXPECT_EQ(textOf(menu->label("lbl_level_new")), "1");
    EXPECT_FALSE(menu->getBar()->isVisible());
    EXPECT_FALSE(menu->node("sp_light")->isVisible());
    EXPECT_FLOAT_EQ(menu->getPreviewBar()->getPercent(), 0.0f);
    // The text still measures against the current level's need, so it reads full while the bar for
    // the next level is empty.
    EXPECT_EQ(textOf(menu->label("lbl_exp")), "150 / 150");
    EXPECT_EQ(textOf(menu->label("lbl_cost")), "1500");
    EXPECT_TRUE(menu->getOkButton()->isEnabled());
    EXPECT_TRUE(menu->label("lbl_prop1_new")->isVisible());
}

TEST_F(EnhanceMenuTest, MaterialsPastTheHighestLevelStopThePreviewThere) {
    maxedOutSoon();
    // 6 x 1500 = 9000: level 29 needs 4500, and what is left over would run on into level 30.
    for (int i = 0; i < 6; ++i) addEquip("big" + std::to_string(i), 61015, 29);
    QMEquipEnhanceMenu* menu = openMenu("target");
    for (int i = 0; i < 6; ++i) choose(menu, "big" + std::to_string(i));
    // The 4500 left over must not start another level: the label shows the top level and the bar
    // stays at 100 instead of a fraction of a level that does not exist.
    EXPECT_EQ(textOf(menu->label("lbl_level_new")), "满级");
    EXPECT_FLOAT_EQ(menu->getPreviewBar()->getPercent(), 100.0f);
    EXPECT_FALSE(menu->getBar()->isVisible());
}

TEST_F(EnhanceMenuTest, ATargetAtTheHighestLevelTakesNoMaterial) {
    addEquip("target", 61013, 30);
    addEquip("m", 61011);
    QMEquipEnhanceMenu* menu = openMenu("target");
    EXPECT_EQ(textOf(menu->label("lbl_exp")), "满级");
    EXPECT_FALSE(menu->getBar()->isVisible());
    // The tap is refused with a toast, and neither the slots nor the list's selection may keep the
    // piece.
    choose(menu, "m");
    EXPECT_EQ(toasts(), (std::vector<std::string>{"装备等级已满，无法继续强化。"}));
    EXPECT_EQ(slots(menu)[0], "");
    EXPECT_TRUE(menu->getList()->getSelected().empty());
}

TEST_F(EnhanceMenuTest, APurpleMaterialAsksFirstAndOnlyOkSends) {
    addEquip("target", 61013);
    addEquip("cheap", 61011);
    addEquip("purple", 61014);
    QMEquipEnhanceMenu* menu = openMenu("target");
    choose(menu, "cheap");
    choose(menu, "purple");
    // Posts are counted from here, so requests sent earlier do not matter. The count must stay the
    // same while the question is open and after it is cancelled.
    const size_t posted = backend.posts.size();
    menu->onClickEnhanceBtn();
    auto confirms = childrenOf<QMCommonDialog>(menu);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(backend.posts.size(), posted);
    director->stepFrames(30);
    ASSERT_TRUE(touch->tapNode(confirms[0]->getCancelButton()));
    director->stepFrames(30);
    EXPECT_EQ(backend.posts.size(), posted);

    menu->onClickEnhanceBtn();
    // The cancelled dialog may or may not still be a child of the menu, so the test takes the last
    // one found instead of expecting exactly one.
    confirms = childrenOf<QMCommonDialog>(menu);
    ASSERT_FALSE(confirms.empty());
    director->stepFrames(30);
    ASSERT_TRUE(touch->tapNode(confirms.back()->getOkButton()));
    auto request = lastRequest<screenstest::pb::ReqEnhanceEquiopData>(43);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->uid(), "target");
    ASSERT_EQ(request->materials_size(), 2);
    EXPECT_EQ(request->materials(0), "cheap");
    EXPECT_EQ(request->materials(1), "purple");
}

TEST_F(EnhanceMenuTest, TheReplyPlaysOutWithTouchesBlockedThenShowsTheNewLevel) {
    addEquip("target", 61013);
    addEquip("m", 61013, 4);
    QMEquipEnhanceMenu* menu = openMenu("target");
    choose(menu, "m");
    menu->onClickEnhanceBtn();
    ASSERT_NE(lastRequest<screenstest::pb::ReqEnhanceEquiopData>(43), nullptr);
    // What the server logic keeps before the menu hears the reply.
    player->removeEquip({"m"});
    // The total of 150 uses up level 0 exactly, so it goes with level 1 and nothing inside it.
    // Level and total have to match, because the menu shows them once the reply has played out.
    player->getEquip("target")->set_level(1);
    player->getEquip("target")->set_exp(150);
    screenstest::pb::OnReqEnhanceEquiopData reply;
    reply.set_uid("target");
    reply.add_materials("m");
    reply.set_oldlv(0);
    reply.set_newlv(1);
    reply.set_exp(150);
    answer({transporttest::response(43, 0, &reply)});
    // The slot is emptied as soon as the reply arrives, before the animation ends, so the consumed
    // piece cannot be sent again.
    EXPECT_EQ(slots(menu)[0], "");
    int touches = 0;
    // Counts the touches that get past the menu's block. The first tap must not be counted; the
    // same tap after 90 frames must be, which shows that the block is lifted when the animation is
    // over.
    touchCounter(touches);
    touch->tap(engine::Vec2(20, 20));
    EXPECT_EQ(touches, 0);
    director->stepFrames(90);
    touch->tap(engine::Vec2(20, 20));
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(textOf(menu->label("lbl_level_old")), "1");
    // The one material has been consumed and the target is not offered as material for itself, so
    // nothing is left to list.
    EXPECT_TRUE(menu->getList()->getList().empty());
}

} // namespace
