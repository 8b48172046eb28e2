// The summon screen: free and paid single summons, the countdown, the ten
// summon's timed reveal, hero cards holding the reveal, repeats, and the
// buttons coming home.

#include "support/ScreenTestKit.h"

#include <functional>

#include "Classes/BattleScene/HeroCard/QMHeroInfoLayer.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Screens/Gacha/QMGashaponScene.h"
#include "Classes/Screens/Gacha/QMGashponSuccessDialog.h"
#include "Classes/Screens/TopUp/QMQuickChargeDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "support/TouchCounter.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace screentest {
namespace {

// Helpers to prepare the player, answer the last request and let time pass. Two clocks are
// involved: frames drive animations and timers, while deviceNow is the wall clock that the free
// summon is measured against, and a test that needs it later must move it by hand.
class GachaTest : public ScreenTest {
protected:
    static int config(const char* key) { return QMDataManager::getInstance()->m_GameConfig->getInt32(key); }
    static void setDiamonds(int64_t count) {
        pb::PBCurrency c;
        c.set_type(CURRENCY_DIAMOND);
        c.set_count(count);
        player()->m_Currencies[CURRENCY_DIAMOND] = c;
    }
    // Writes the record the free summon is judged by. Zero means it was used just now, which makes
    // a single summon a paid one.
    void lastFreeSummonAgo(int seconds) {
        pb::PBTimeRecord record;
        record.set_type(TIME_FREE_GASH);
        record.set_timestamp(static_cast<int>(deviceNow) - seconds);
        player()->m_TimeRecords[TIME_FREE_GASH] = record;
    }
    // Two frames are stepped after the replacement so that the scene is running when the test gets
    // it. Null means creation failed.
    QMGashaponScene* enter() {
        QMGashaponScene* gacha = QMGashaponScene::create();
        if (!gacha) return nullptr;
        engine::Director::getInstance()->replaceScene(gacha);
        frames(2);
        return gacha;
    }
    // Counts over everything posted since the test began, so an unchanged number proves that no
    // further request went out.
    int sent(int id) const {
        int n = 0;
        for (int posted : backend.postedIds()) n += posted == id;
        return n;
    }
    static pb::PBGashResult result(int mainType, int subType, bool heroTran = false) {
        pb::PBGashResult r;
        r.set_maintype(mainType);
        r.set_subtype(subType);
        r.set_count(1);
        r.set_isherotran(heroTran);
        return r;
    }
    // Answers the latest request, so the summon must have been posted just before, with no other
    // request after it.
    void answerOne(const pb::PBGashResult& r) {
        pb::OnReqOneGashData reply;
        *reply.mutable_reward() = r;
        backend.replyLast(replyOf({response(44, 0, &reply)}));
    }
    // Sends exactly the results given, which lets a test answer a ten summon with fewer.
    void answerTen(const std::vector<pb::PBGashResult>& results) {
        pb::OnReqTenGashData reply;
        for (const auto& r : results) *reply.add_rewards() = r;
        backend.replyLast(replyOf({response(45, 0, &reply)}));
    }
    // A slot counts as filled once it has any child, so this follows the reveal and not the reply,
    // which brings the results in one go.
    static size_t filledSlots(QMGashponSuccessDialog* dialog) {
        size_t n = 0;
        for (size_t i = 0; i < QMGashponSuccessDialog::kSlots; ++i) n += !dialog->getSlot(i)->getChildren().empty();
        return n;
    }
    static QMHeroInfoLayer* heroCardOn(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* card = dynamic_cast<QMHeroInfoLayer*>(child)) return card;
        }
        return nullptr;
    }
    static bool quickChargeOn(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (dynamic_cast<QMQuickChargeDialog*>(child)) return true;
        }
        return false;
    }
    // Turns seconds into frames at 60 a second. Adding a half rounds to the nearest frame, as a
    // product such as 0.95 × 60 may fall just under 57 in floating point and would otherwise lose
    // a frame.
    void wait(float s) { frames(static_cast<unsigned>(s * 60.0f + 0.5f)); }
    // Steps until the chest's event has opened the result dialog.
    static bool untilOpen(QMGashponSuccessDialog* dialog) {
        // The limit of 600 frames, ten seconds, turns a dialog that never opens into a failed
        // check instead of an endless loop.
        for (int i = 0; i < 600 && !dialog->isOpen(); ++i) frames(1);
        return dialog->isOpen();
    }
};

TEST_F(GachaTest, AFreeSummonNeedsNoDiamondsButItsRepeatDoes) {
    setDiamonds(0);
    // Ten seconds past the refresh time, so the free summon is due and mode 1 is expected; mode 2
    // is the paid one.
    lastFreeSummonAgo(config("DailyOneGashRefreshTime") + 10);
    QMGashaponScene* gacha = enter();
    ASSERT_NE(gacha, nullptr);
    EXPECT_EQ(gacha->getSingleMode(), 1);
    EXPECT_TRUE(gacha->getFreeNode()->isVisible());
    EXPECT_FALSE(gacha->getSinglePayNode()->isVisible());

    gacha->onClickYiCiGashponBt(nullptr);
    ASSERT_EQ(sent(44), 1);
    // Must be set before the answer: the screen works out its mode anew afterwards, and with the
    // old record it would still offer a free summon.
    lastFreeSummonAgo(0); // the reply's own records
    answerOne(result(REWARD_CURRENCY, CURRENCY_GOLD));
    wait(1.0f); // the chest's "e_open"
    EXPECT_TRUE(gacha->getResultDialog()->isOpen());
    EXPECT_EQ(gacha->getSingleMode(), 2);

    gacha->onClickAgainDialogBt(nullptr);
    // With no diamonds the paid repeat stops before a request and opens the top-up dialog, so the
    // count stays at one.
    EXPECT_EQ(sent(44), 1) << "a repeat is never free";
    EXPECT_TRUE(quickChargeOn(gacha));
}

// The chest skeleton with one change, shadowing the packaged one from the
// writable directory: `edit` gets the parsed skeleton (null: not JSON at all).
void writeChest(const std::function<void(rapidjson::Document*)>& edit) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Once a copy has been written it shadows the packaged file, so a later call starts from the
    // previous edit. The unreadable text must therefore be the last one written, or the parse here
    // would fail.
    std::string text = files->getStringFromFile("spine/ui/ui_effect.json");
    ASSERT_FALSE(text.empty());
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.HasParseError());
    if (edit) {
        edit(&doc);
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        doc.Accept(writer);
        text = out.GetString();
    } else {
        text = "{ this is no skeleton";
    }
    ASSERT_TRUE(files->createDirectory("spine/ui"));
    ASSERT_TRUE(files->writeStringToFile(text, "spine/ui/ui_effect.json"));
    // Comes after the write, so that the next screen loads the chest through a fresh manager and
    // not from a skeleton already held.
    SkeletonManager::resetInstance();
}

TEST_F(GachaTest, AChestThatCannotOpenNeverLeavesTheScreenBlocked) {
    struct Case {
        const char* what;
        std::function<void(rapidjson::Document*)> edit;
        bool blockedAtFirst; // while an opening without its event still plays
    };
    // The order matters because the edits build on one another: first the opening loses its
    // events, then the opening itself goes, and last the whole file becomes unreadable.
    const std::vector<Case> cases = {
        {"an opening without its event",
         [](rapidjson::Document* d) { d->FindMember("animations")->value["baoxiangkai"].RemoveMember("events"); },
         true},
        {"a chest without the opening",
         [](rapidjson::Document* d) { d->FindMember("animations")->value.RemoveMember("baoxiangkai"); }, false},
        {"a chest that cannot be read", nullptr, false},
    };
    setDiamonds(100000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeChest(c.edit);
        QMGashaponScene* gacha = enter();
        ASSERT_NE(gacha, nullptr);
        // Only the unreadable file leaves the scene without a chest; a missing opening still gives
        // one.
        EXPECT_EQ(gacha->getChest() == nullptr, c.edit == nullptr);
        int touches = 0;
        enginetest::addTouchCounter(gacha, touches, 1000);
        gacha->onClickYiCiGashponBt(nullptr);
        // The summon has to be the newest post, since the answer goes to whichever request came
        // last.
        ASSERT_EQ(lastPost(44), static_cast<int>(backend.posts.size()) - 1);
        answerOne(result(REWARD_CURRENCY, CURRENCY_GOLD));
        frames(2); // the opening takes 1 s
        touch->tap(engine::Vec2(20, 20));
        // Two frames in, an opening without its event is still playing and holds back the touch.
        // Without an opening there is nothing to wait for, so the touch already arrives.
        EXPECT_EQ(touches, c.blockedAtFirst ? 0 : 1);
        ASSERT_TRUE(untilOpen(gacha->getResultDialog()));
        // The count differs between the cases, 0 or 1, so the second tap is measured against it.
        const int before = touches;
        touch->tap(engine::Vec2(20, 20));
        EXPECT_EQ(touches, before + 1) << "touches reach the screen again";
    }
}

TEST_F(GachaTest, TheCountdownReachesZeroThenTheFreeSummonStarts) {
    const int refresh = config("DailyOneGashRefreshTime");
    lastFreeSummonAgo(refresh - 2);
    QMGashaponScene* gacha = enter();
    ASSERT_NE(gacha, nullptr);
    EXPECT_EQ(gacha->getSingleMode(), 2);
    EXPECT_EQ(gacha->getCountdownText()->getString(), "0:00:02");
    // At exactly the refresh time the countdown shows zero but the summon still costs diamonds:
    // the elapsed time has to exceed the refresh time, which the extra second below brings about.
    deviceNow += 2; // now − last = the refresh time exactly
    // Moving the wall clock alone changes nothing on screen; frames must pass for the countdown to
    // be refreshed.
    wait(1.0f);
    EXPECT_EQ(gacha->getCountdownText()->getString(), "0:00:00");
    EXPECT_EQ(gacha->getSingleMode(), 2);
    deviceNow += 1;
    wait(1.0f);
    EXPECT_EQ(gacha->getSingleMode(), 1);
    EXPECT_TRUE(gacha->getFreeNode()->isVisible());
}

TEST_F(GachaTest, TooFewDiamondsOpenTheQuickTopUpInsteadOfARequest) {
    // One diamond short of the price of ten yet enough for a single, so the same balance serves
    // both halves. The free summon is used up, so the single is a paid one.
    setDiamonds(config("Gashpon_Gem_X10") - 1);
    lastFreeSummonAgo(0);
    QMGashaponScene* gacha = enter();
    ASSERT_NE(gacha, nullptr);
    gacha->onClickShiCiGashponBt(nullptr);
    EXPECT_EQ(sent(45), 0);
    EXPECT_TRUE(quickChargeOn(gacha));

    gacha->onClickYiCiGashponBt(nullptr); // enough for one
    ASSERT_EQ(sent(44), 1);
    // Result 1007 is the server's refusal for lack of diamonds, which can come although the check
    // on the device passed.
    backend.replyLast(replyOf({response(44, 1007)}));
    int quick = 0;
    for (engine::Node* child : gacha->getChildren()) quick += dynamic_cast<QMQuickChargeDialog*>(child) != nullptr;
    // The first dialog was never closed, so the refusal brings the number to two.
    EXPECT_EQ(quick, 2) << "a reply short of diamonds opens it too";
}

// Counted from the opening, result n appears at 1.0 + 0.3 × (n − 1) seconds: the first at 1.0, the
// second at 1.3, the ninth at 3.4 and the tenth at 3.7. The checks from 1.05 s on fall 0.05 s
// after a reveal, which leaves a few frames of margin.
TEST_F(GachaTest, TenResultsAreRevealedOneEveryThreeTenthsAfterASecond) {
    setDiamonds(100000);
    lastFreeSummonAgo(0);
    QMGashaponScene* gacha = enter();
    ASSERT_NE(gacha, nullptr);
    gacha->onClickShiCiGashponBt(nullptr);
    answerTen(std::vector<pb::PBGashResult>(10, result(REWARD_CURRENCY, CURRENCY_GOLD)));
    QMGashponSuccessDialog* dialog = gacha->getResultDialog();
    EXPECT_EQ(dialog->getMode(), 2);
    EXPECT_EQ(dialog->getAgainText()->getString(), "召唤十次");
    ASSERT_TRUE(untilOpen(dialog)); // the chest's "e_shilian"
    wait(0.95f);
    EXPECT_EQ(filledSlots(dialog), 0u);
    wait(0.1f); // 1.05 s
    EXPECT_EQ(filledSlots(dialog), 1u);
    wait(0.3f);
    EXPECT_EQ(filledSlots(dialog), 2u);
    wait(0.3f * 7);
    EXPECT_EQ(filledSlots(dialog), 9u);
    EXPECT_FALSE(dialog->getSureButton()->isEnabled());
    wait(0.3f); // 3.75 s: the tenth
    EXPECT_EQ(filledSlots(dialog), 10u);
    // The last result does not free the buttons at once; they follow within the next 0.7 s.
    EXPECT_FALSE(dialog->getSureButton()->isEnabled());
    wait(0.7f);
    EXPECT_TRUE(dialog->getSureButton()->isEnabled());
    EXPECT_TRUE(dialog->getAgainButton()->isEnabled());
}

TEST_F(GachaTest, AShortTenReplyRevealsWhatItHas) {
    setDiamonds(100000);
    lastFreeSummonAgo(0);
    QMGashaponScene* gacha = enter();
    ASSERT_NE(gacha, nullptr);
    gacha->onClickShiCiGashponBt(nullptr);
    answerTen(std::vector<pb::PBGashResult>(3, result(REWARD_CURRENCY, CURRENCY_GOLD)));
    QMGashponSuccessDialog* dialog = gacha->getResultDialog();
    ASSERT_TRUE(untilOpen(dialog));
    // The third and last result is due at 1.6 s and is checked at 1.65 s. The buttons then come
    // back as they do after ten, so the end of the reveal follows the number of results received.
    wait(1.05f + 0.3f * 2);
    EXPECT_EQ(filledSlots(dialog), 3u);
    wait(0.7f);
    EXPECT_TRUE(dialog->getSureButton()->isEnabled());
}

TEST_F(GachaTest, AHeroAmongTenHoldsTheRevealUntilItsCardCloses) {
    setDiamonds(100000);
    lastFreeSummonAgo(0);
    QMGashaponScene* gacha = enter();
    ASSERT_NE(gacha, nullptr);
    gacha->onClickShiCiGashponBt(nullptr);
    std::vector<pb::PBGashResult> results(10, result(REWARD_CURRENCY, CURRENCY_GOLD));
    // Index 1 is the second result, so the card comes up 1.3 s after the opening, over a reveal
    // already under way.
    results[1] = result(REWARD_HERO, 10003);
    answerTen(results);
    QMGashponSuccessDialog* dialog = gacha->getResultDialog();
    ASSERT_TRUE(untilOpen(dialog));
    wait(1.05f + 0.3f);
    EXPECT_EQ(filledSlots(dialog), 2u);
    QMHeroInfoLayer* card = heroCardOn(dialog);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getHeroId(), 10003);
    // Without the hold, three seconds would have been enough to fill the remaining eight slots.
    wait(3.0f);
    EXPECT_EQ(filledSlots(dialog), 2u) << "held while the card is up";
    card->onClickBtnOk();
    // Closing the card resumes the reveal at its usual pace: the third slot follows within 0.3 s,
    // and seven more steps reach ten.
    wait(0.3f);
    EXPECT_EQ(filledSlots(dialog), 3u);
    wait(0.3f * 7 + 0.7f);
    EXPECT_EQ(filledSlots(dialog), 10u);
    EXPECT_TRUE(dialog->getSureButton()->isEnabled());
}

TEST_F(GachaTest, RepeatsLeaveTheButtonsAtHome) {
    setDiamonds(100000);
    lastFreeSummonAgo(0);
    QMGashaponScene* gacha = enter();
    ASSERT_NE(gacha, nullptr);
    // The homes are read before the first summon, while nothing has moved yet.
    const engine::Vec2 singleHome = gacha->getSingleHome();
    const engine::Vec2 tenHome = gacha->getTenHome();

    gacha->onClickYiCiGashponBt(nullptr);
    answerOne(result(REWARD_CURRENCY, CURRENCY_GOLD));
    wait(2.0f);
    // The buttons leave the screen while the result is up. A repeat must set out from the home
    // position again: were the shift added to wherever the button stands, a second single would
    // leave it 600 down and the way back would miss its home.
    EXPECT_EQ(gacha->getSingleButton()->getPosition(), singleHome + engine::Vec2(0, -300));
    gacha->onClickAgainDialogBt(nullptr); // a single again
    answerOne(result(REWARD_CURRENCY, CURRENCY_GOLD));
    wait(2.0f);
    gacha->onClickShiCiGashponBt(nullptr); // then ten, from the screen under the dialog
    answerTen(std::vector<pb::PBGashResult>(10, result(REWARD_CURRENCY, CURRENCY_GOLD)));
    wait(1.5f);
    // At 1.5 s the ten results cannot all be out yet, as the tenth needs 3.7 s from the opening.
    // The handler is called directly, so the repeat cuts into a running reveal.
    gacha->onClickAgainDialogBt(nullptr);
    answerTen(std::vector<pb::PBGashResult>(10, result(REWARD_CURRENCY, CURRENCY_GOLD)));
    // Leaves room for the chest to open, 3.7 s of reveal and the 0.7 s until the buttons are back.
    wait(6.0f);
    gacha->onClickSureDialogBt(nullptr);
    wait(0.5f);
    EXPECT_EQ(gacha->getSingleButton()->getPosition(), singleHome);
    EXPECT_EQ(gacha->getTenButton()->getPosition(), tenHome);
    EXPECT_FALSE(gacha->getResultDialog()->isOpen());
}

// A hero's fragments take the hero's name with a suffix, while a currency uses the shared item
// name. The count of 5 does not show up in either name.
TEST_F(GachaTest, ResultNamesFollowTheirKind) {
    const auto* hero = QMDataManager::getInstance()->m_HeroInfo->getInfoById(10003);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(QMGashponSuccessDialog::getItemName(Reward{REWARD_HERO, 10003, 1}), hero->name);
    EXPECT_EQ(QMGashponSuccessDialog::getItemName(Reward{REWARD_FRAG, 10003, 5}), hero->name + "碎片");
    EXPECT_EQ(QMGashponSuccessDialog::getItemName(Reward{REWARD_CURRENCY, CURRENCY_GOLD, 5}),
              VornTools::getItemName(REWARD_CURRENCY, CURRENCY_GOLD));
}

} // namespace
} // namespace screentest
