/*
 * Drives the equipment list layer and the equipment info dialog with pieces and heroes put
 * straight into the player's data. List tests choose a mode, which decides the pieces shown, then
 * check the uids in order and the highlight, selection and icons that hang on them. Dialog tests
 * read the buttons a mode gives, then call the click handlers and inspect the request posted.
 * Changes that come from the server are played by handing a reply to a request already sent, so a
 * request has to go out before its answer.
 */
#include "Classes/Screens/Equip/QMEquipIconNode.h"
#include "Classes/Screens/Equip/QMEquipInfoDialog.h"
#include "Classes/Screens/Equip/QMEquipListLayer.h"
#include "Classes/Screens/ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TableView.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace {

class EquipListTest : public screenstest::ScreensFixture {
protected:
    // The layer joins the scene and one frame is stepped, so its table can be tapped and asked for
    // icons afterwards. A failed create comes back as null, which callers that check it catch with
    // ASSERT_NE.
    QMEquipListLayer* makeList() {
        QMEquipListLayer* list = QMEquipListLayer::create();
        if (list) scene->addChild(list);
        director->stepFrames(1);
        return list;
    }
};

TEST_F(EquipListTest, EachModeListsItsPieces) {
    addHero(10004, 10, 3); // physical
    addEquip("w_phys", 61011, 0, 0, false, 5);
    addEquip("w_magic", 62011, 0, 0, false, 4);
    addEquip("w_worn", 61012, 0, 10004, false, 3);
    addEquip("a_phys", 61021, 0, 0, false, 2);
    QMEquipListLayer* list = makeList();
    ASSERT_NE(list, nullptr);
    list->setMode1(10004, EQUIP_WEAPON);
    // Three pieces drop out for different reasons: w_magic does not suit the physical hero, w_worn
    // is already on that hero, and a_phys belongs to another slot.
    EXPECT_EQ(list->getList(), (std::vector<std::string>{"w_phys"}));
    list->setMode2();
    // The last argument of addEquip is the time the piece was got, and the newest comes first: 5,
    // 4, 3, 2. Worn pieces are listed in this mode.
    EXPECT_EQ(list->getList(), (std::vector<std::string>{"w_phys", "w_magic", "w_worn", "a_phys"}));
    list->setMode3("w_phys");
    // Materials leave out the target itself and the worn piece, but neither slot nor attack kind
    // matters, so a_phys and w_magic both stay.
    EXPECT_EQ(list->getList(), (std::vector<std::string>{"w_magic", "a_phys"}));
    EXPECT_EQ(list->getOrderTexts(), (std::vector<std::string>{"获得顺序", "品质", "等级"}));
    EXPECT_EQ(list->getOptions()->getChildren().size(), 1u + 3u + 2u); // the menu, three labels, two lines
    EXPECT_EQ(list->getDropdown()->getContentSize(), engine::Size(134, 3 * 40 + 38));
}

// The five pieces share values on purpose, so that a tie on the first key shows which key comes
// next. By time, a and b tie at 50 and a wins on uid although b is rarer. By quality, b, d and e
// tie at rarity 3, level puts d first, then time puts e (60) before b (50). By level, a and b tie
// at level 2 and at time 50, and rarity puts b first.
TEST_F(EquipListTest, OrdersAreKeyChainsEndingInTheUid) {
    // uid: rarity, level, gotTime
    addEquip("b", 61013, 2, 0, false, 50); // rare 3
    addEquip("a", 61011, 2, 0, false, 50); // rare 1
    addEquip("c", 61015, 0, 0, false, 10); // rare 5
    addEquip("d", 61013, 5, 0, false, 20); // rare 3
    addEquip("e", 61013, 2, 0, false, 60); // rare 3
    struct Case {
        int order;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {QMEquipListLayer::OrderGot, {"e", "a", "b", "d", "c"}},
        {QMEquipListLayer::OrderQuality, {"c", "d", "e", "b", "a"}},
        {QMEquipListLayer::OrderLevel, {"d", "e", "b", "a", "c"}},
    };
    QMEquipListLayer* list = makeList();
    list->setMode2();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        list->setOrder(c.order);
        EXPECT_EQ(list->getList(), c.expected);
        // The order constants double as indexes into the texts, so the two must be kept in step.
        EXPECT_EQ(textOf(list->getOrderLabel()), list->getOrderTexts()[c.order]);
    }
    // Choosing the order shown changes nothing, the rows are not rebuilt.
    engine::ui::TableViewCell* row = list->getTable()->cellAtIndex(0);
    // OrderLevel is the last case of the loop and therefore the order now shown. Comparing the
    // cell's pointer proves the row was kept, which equal contents could not.
    list->setOrder(QMEquipListLayer::OrderLevel);
    EXPECT_EQ(list->getTable()->cellAtIndex(0), row);
}

TEST_F(EquipListTest, NinePiecesMakeThreeRowsAndTapsHighlight) {
    // Falling times make p0 the newest, so the pieces are listed in the order of their numbers and
    // the first ones are on screen without scrolling.
    for (int i = 0; i < 9; ++i) addEquip("p" + std::to_string(i), 61011, 0, 0, false, 100 - i);
    QMEquipListLayer* list = makeList();
    std::vector<std::string> tapped;
    list->setIconClickCallback([&](QMEquipIconNode* icon) { tapped.push_back(icon->getUID()); });
    list->setMode2();
    ASSERT_EQ(list->getTable()->getNumberOfCells(), 3);
    ASSERT_NE(list->iconOnScreen("p0"), nullptr);
    ASSERT_TRUE(touch->tapNode(list->iconOnScreen("p0")->getButton()));
    EXPECT_EQ(tapped, (std::vector<std::string>{"p0"}));
    EXPECT_TRUE(list->iconOnScreen("p0")->isHighlightShown());
    // The highlight belongs to one uid at a time: tapping p1 takes it away from p0.
    ASSERT_TRUE(touch->tapNode(list->iconOnScreen("p1")->getButton()));
    EXPECT_FALSE(list->iconOnScreen("p0")->isHighlightShown());
    EXPECT_EQ(list->getHighlightedUid(), "p1");
    // A finger that slides off the icon before lifting taps nothing.
    const engine::Vec2 at = engine::TouchInjector::centreOf(list->iconOnScreen("p2")->getButton());
    touch->drag(at, engine::Vec2(at.x, at.y + 60), 6);
    // The two earlier taps are still the only ones recorded.
    EXPECT_EQ(tapped.size(), 2u);
    // A change of mode clears the highlight.
    list->setMode1(0, EQUIP_WEAPON);
    // Mode 2 lists p1 again, so an empty uid here means the highlight was dropped by the change
    // and not merely hidden with its icon.
    list->setMode2();
    EXPECT_TRUE(list->getHighlightedUid().empty());
}

TEST_F(EquipListTest, TheSelectionIsForUnlockedMaterialsAndFollowsTheLockReply) {
    addEquip("target", 61013);
    addEquip("m1", 61011);
    addEquip("m2", 61012);
    addEquip("locked", 61011, 0, 0, true);
    QMEquipListLayer* list = makeList();
    list->setMode2();
    list->setIconSelected("m1", true);
    EXPECT_TRUE(list->getSelected().empty()); // only materials are chosen
    list->setMode3("target");
    list->setIconSelected("m1", true);
    list->setIconSelected("m2", true);
    // A locked piece is listed as a material but refuses selection, so the count stays at two.
    list->setIconSelected("locked", true);
    EXPECT_EQ(list->getSelected().size(), 2u);
    EXPECT_TRUE(list->iconOnScreen("m1")->isSelectedShown());
    EXPECT_FALSE(list->iconOnScreen("locked")->isSelectedShown());

    // m1 is locked on the server: it leaves the selection and shows its lock.
    player->getEquip("m1")->set_islock(true);
    screenstest::pb::OnReqLockEquipData lock;
    lock.set_uid("m1");
    lock.set_islock(true);
    auto request = std::make_unique<screenstest::pb::ReqLockEquipData>();
    request->set_uid("m1");
    request->set_lockorunlock(1);
    // The request goes out without any dialog, so the list has to react to the reply itself.
    http()->send(screenstest::pb::ReqLockEquip, std::move(request), true);
    answer({transporttest::response(42, 0, &lock)});
    EXPECT_EQ(list->getSelected().count("m1"), 0u);
    EXPECT_FALSE(list->iconOnScreen("m1")->isSelectedShown());
    EXPECT_TRUE(list->iconOnScreen("m1")->isLocked());
    // A new mode (or target) starts with nothing chosen.
    list->setMode3("m2");
    // m2 was still chosen until now. Had the selection survived, the new target would have been
    // among its own materials.
    EXPECT_TRUE(list->getSelected().empty());
}

TEST_F(EquipListTest, AFetchOfTheEquipmentWhileItStandsListsWhatThePlayerHasNow) {
    // Starting at 100 keeps the uids at three digits, so that their text order equals their number
    // order.
    const auto uid = [](int i) { return "w" + std::to_string(100 + i); };
    struct Case {
        const char* name;
        void (*mode)(QMEquipListLayer*);
        bool listsTarget;
    };
    const Case cases[] = {
        {"one slot of a hero", [](QMEquipListLayer* l) { l->setMode1(10004, EQUIP_WEAPON); }, true},
        {"every piece", [](QMEquipListLayer* l) { l->setMode2(); }, true},
        {"the materials for a target", [](QMEquipListLayer* l) { l->setMode3("w100"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player outlives a case, so the pieces left by the previous reply are cleared first.
        player->clearEquip();
        addHero(10004, 10, 3);
        for (int i = 0; i < 24; ++i) addEquip(uid(i), 61011, 1, 0, false, 1000 - i); // six rows: it scrolls
        QMEquipListLayer* list = makeList();
        std::vector<std::string> tapped;
        list->setIconClickCallback([&](QMEquipIconNode* icon) { tapped.push_back(icon->getUID()); });
        c.mode(list);
        list->setIconSelected(uid(1), true);
        // w101 survives the reply below while w122 is among the four dropped, so one choice must
        // stay and the other go. Outside material mode both calls change nothing.
        list->setIconSelected(uid(22), true);

        // The reply replaces every record: the last four pieces are gone, one is new, one went up.
        screenstest::pb::OnReqGetUserEquipData fetched;
        // Copies are taken from the records as they stand, before the answer replaces them. Only
        // w100 to w119 are sent back.
        for (int i = 0; i < 20; ++i) *fetched.add_equips() = *player->getEquip(uid(i));
        // Level 9 does not move w105 while the list is ordered by time; it shows only after the
        // change to level order below.
        fetched.mutable_equips(5)->set_level(9);
        screenstest::pb::PBEquip& fresh = *fetched.add_equips();
        fresh.set_uid("new");
        fresh.set_equipid(61011);
        fresh.set_gottime(2000);
        http()->send(screenstest::pb::ReqGetUserEquip, nullptr, false);
        answer({transporttest::response(13, 0, &fetched)});

        std::vector<std::string> expected{"new"};
        // The new piece leads with time 2000 against 1000 at most. The material list starts at
        // w101 because w100 is its target, giving 20 entries instead of 21.
        for (int i = c.listsTarget ? 0 : 1; i < 20; ++i) expected.push_back(uid(i));
        EXPECT_EQ(list->getList(), expected);
        // Only materials are chosen; the one still held stays chosen.
        EXPECT_EQ(list->getSelected(), (c.listsTarget ? std::unordered_set<std::string>{}
                                                      : std::unordered_set<std::string>{uid(1)}));

        list->setOrder(QMEquipListLayer::OrderLevel);
        ASSERT_FALSE(list->getList().empty());
        // w105 leads with level 9, the others hold level 1, and the new piece, whose level was
        // never set, sinks to the end. The icon tapped below is therefore the one that came with
        // the reply.
        EXPECT_EQ(list->getList().front(), uid(5));
        // The last row has to be scrolled into view, and a frame stepped, before its icon can be
        // found and tapped.
        list->getTable()->setContentOffset(list->getTable()->getMaxContainerOffset()); // scrolled to the end
        director->stepFrames(1);
        const std::string last = list->getList().back();
        ASSERT_NE(list->iconOnScreen(last), nullptr);
        EXPECT_TRUE(touch->tapNode(list->iconOnScreen(last)->getButton()));
        EXPECT_EQ(tapped, std::vector<std::string>{last});
        // The callback holds this pass's vector by reference, so the layer leaves the scene before
        // the vector goes out of scope, and the next pass starts without a second list.
        list->removeFromParent();
        director->stepFrames(1);
    }
}

class EquipInfoDialogTest : public screenstest::ScreensFixture {};

TEST_F(EquipInfoDialogTest, ModesChooseTheButtonsAndTheHighestLevelDisablesEnhance) {
    addHero(10004, 10, 3);
    addEquip("worn", 61012, 3, 10004);
    addEquip("free", 61021, 30);
    struct Case {
        const char* uid;
        int mode;
        float height;
        bool enhance;
        float enhanceX;
        bool equip;
        const char* equipText;
        bool enhanceEnabled;
    };
    // Mode 1 shows both buttons, mode 2 centres enhance alone at 160, and mode 3 shows neither in
    // a lower box. The equip button's text depends on whether the piece is worn. Level 30 disables
    // enhance while level 3 does not, and that state is set even when the button is hidden.
    const Case cases[] = {
        {"worn", 1, 215, true, 90, true, "卸下", true},
        {"free", 1, 215, true, 90, true, "装备", false},
        {"free", 2, 215, true, 160, false, "", false},
        {"worn", 3, 140, false, 90, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uid << " mode " << c.mode);
        QMEquipInfoDialog* dialog = QMEquipInfoDialog::create(c.uid, c.mode);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getBackground()->getContentSize().height, c.height);
        EXPECT_EQ(dialog->getEnhanceButton()->isVisible(), c.enhance);
        EXPECT_EQ(dialog->getEnhanceButton()->getPositionX(), c.enhanceX);
        EXPECT_EQ(dialog->getEquipButton()->isVisible(), c.equip);
        if (c.equip) {
            EXPECT_EQ(textOf(dialog->getEquipText()), c.equipText);
        }
        EXPECT_EQ(dialog->getEnhanceButton()->isEnabled(), c.enhanceEnabled);
    }
    // The properties: one line per property of the row (label, value, line break).
    QMEquipInfoDialog* armour = QMEquipInfoDialog::create("free", 3);
    // Six elements are two properties of three elements each.
    EXPECT_EQ(armour->getProperties()->getElementCount(), 6u);
}

TEST_F(EquipInfoDialogTest, LockFollowsTheReplyAndAnOutsideTouchCloses) {
    addEquip("p", 61011);
    QMEquipInfoDialog* dialog = QMEquipInfoDialog::create("p", 3);
    scene->addChild(dialog);
    director->stepFrames(1);
    dialog->onClickBtnLock();
    auto request = lastRequest<screenstest::pb::ReqLockEquipData>(42);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->lockorunlock(), 1);
    // The lock changes with the server's answer, so a request that fails leaves nothing to undo.
    EXPECT_FALSE(dialog->isLocked()); // not on the tap
    screenstest::pb::OnReqLockEquipData lock;
    lock.set_uid("p");
    lock.set_islock(true);
    answer({transporttest::response(42, 0, &lock)});
    EXPECT_TRUE(dialog->isLocked());
    dialog->onClickBtnLock();
    EXPECT_EQ(lastRequest<screenstest::pb::ReqLockEquipData>(42)->lockorunlock(), 0);
    // A result other than 0 carries no lock data, and the piece has to stay locked as it was.
    answer({transporttest::response(42, 2001)});
    EXPECT_TRUE(dialog->isLocked());

    const size_t posted = backend.posts.size();
    touch->tap(engine::Vec2(5, 5));
    EXPECT_TRUE(childrenOf<QMEquipInfoDialog>(scene).empty());
    // Closing by an outside touch posts nothing, so the count taken before the tap still holds.
    EXPECT_EQ(backend.posts.size(), posted);
}

TEST_F(EquipInfoDialogTest, EquipPutsOnOrTakesOff) {
    addHero(10004, 10, 3);
    addEquip("worn", 61012, 3, 10004);
    addEquip("free", 61011);
    for (const char* uid : {"worn", "free"}) {
        SCOPED_TRACE(uid);
        QMEquipInfoDialog* dialog = QMEquipInfoDialog::create(uid, 1);
        dialog->setHeroId(10004);
        scene->addChild(dialog);
        director->stepFrames(1);
        dialog->onClickBtnEquip();
        auto request = lastRequest<screenstest::pb::ReqChangeEquipData>(38);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->heroid(), 10004);
        EXPECT_EQ(request->equiptype(), 1);
        // An empty uid asks the server to clear the slot, so a worn piece sends "" and a free one
        // its own uid.
        EXPECT_EQ(request->equipuid(), std::string(uid) == "worn" ? "" : "free");
        // No reply was given: the dialog closes on the tap, unlike the lock, which waits.
        EXPECT_TRUE(childrenOf<QMEquipInfoDialog>(scene).empty());
    }
}

} // namespace
