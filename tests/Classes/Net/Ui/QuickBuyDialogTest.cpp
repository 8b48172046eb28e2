/*
 * Opens the quick-buy dialogs on a real stage with sample configuration and follows a press
 * through to the posted request and the toast. Only the network and the transport's own UI are
 * replaced by recorders. The dialog's toasts therefore appear on the notification layer, while the
 * loading circle is counted in the recorder. Each test sets the diamond balance directly, opens a
 * dialog, presses a button after the opening time and then inspects posts, toasts and what is left
 * on stage.
 */
#include "Classes/Foundation/UI/UiFixture.h"
#include "Classes/Net/Transport/TransportTestKit.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Net/Ui/QMQuickBuyDialog.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Foundation/UI/Toast.h"
#include "Classes/Foundation/Widgets/QMAwardIconSimpleNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "message.pb.h"

#include <functional>
#include <string>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// The sample configuration: story power 50 diamonds for 120, arena tickets
// 50 for 5, coins 10 for 10000.
class QuickBuyDialogTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The offers come from this configuration; without it the open calls return null, as the
        // last test shows.
        QMDataManager::getInstance()->m_GameConfig->load();
        HttpTool::getInstance()->setBackend(&backend);
        HttpTool::getInstance()->setUi(&ui);
        ASSERT_TRUE(HttpTool::getInstance()->setServerAddr("127.0.0.1", 9200));
    }
    void TearDown() override {
        HttpTool::resetInstance(); // before the dialogs it may still call back
        UiFixture::TearDown();
    }

    // Writes the balance straight into the player state, so no server reply is needed. The cost
    // colour and the check on OK both depend on it.
    static void holdDiamonds(int64_t count) {
        auto& record = PlayerNetData::getInstance()->m_Currencies[CURRENCY_DIAMOND];
        record.set_type(CURRENCY_DIAMOND);
        record.set_count(count);
    }
    // The dialog's content node (the one child of "NodeContent").
    static engine::Node* contentOf(QMCommonDialog* dialog) {
        engine::Node* holder = dialog->findDescendantByName("NodeContent");
        // Both a missing holder and an empty one give null, so callers assert on the result before
        // using it.
        return holder && !holder->getChildren().empty() ? holder->getChildren().front() : nullptr;
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        for (Toast* toast : childrenOf<Toast>(QMSharedInterface::getInstance()->m_NotifyLayer)) {
            auto* label = toast->findDescendantByName<engine::Label>("text");
            // A toast without a label still adds an entry, so a comparison of the whole list also
            // checks how many toasts there are.
            texts.push_back(label ? label->getString() : "");
        }
        return texts;
    }
    // Lets the opening play, then presses the dialog's button.
    void press(QMCommonDialog* dialog, const char* button) {
        stepSeconds(0.5f);
        // A failed assertion returns from this helper only; the calling test carries on and fails
        // on its later checks.
        ASSERT_TRUE(touch->tapNode(dialog->findDescendantByName(button)));
    }
    std::vector<QMCommonDialog*> dialogsOnStage() const { return childrenOf<QMCommonDialog>(scene); }

    transporttest::RecordingBackend backend;
    transporttest::RecordingUi ui;
};

// One row of the dialog table: diamonds is the balance held before open is called, and red tells
// whether the cost line is expected in the colour for a balance below the cost.
struct OfferCase {
    const char* what;
    std::function<QMCommonDialog*()> open;
    int64_t diamonds;
    std::string question;
    std::string costLine;
    bool red;
    Reward award;
};

TEST_F(QuickBuyDialogTest, TheDialogAsksShowsTheCostAndTheAward) {
    // The two arena rows sit on either side of the price of 50: a balance of 49 turns the cost
    // line red and 50 does not. The coin row shows that a balance of 0 still opens the dialog,
    // with the shortage shown only by the colour.
    const std::vector<OfferCase> cases = {
        {"story power", [] { return QMQuickBuyDialog::addBuyPowerDialog(POWER_STORY); }, 1000, "是否兑换体力？",
         "（消耗:      X 50）", false, Reward{3, 1, 120}},
        {"arena tickets short", [] { return QMQuickBuyDialog::addBuyPowerDialog(POWER_PVP); }, 49, "是否兑换竞技票？",
         "（消耗:      X 50）", true, Reward{3, 2, 5}},
        {"arena tickets exact", [] { return QMQuickBuyDialog::addBuyPowerDialog(POWER_PVP); }, 50, "是否兑换竞技票？",
         "（消耗:      X 50）", false, Reward{3, 2, 5}},
        {"coins", [] { return QMQuickBuyDialog::addBuyCoinDialog(); }, 0, "是否兑换金币？", "（消耗:      X 10）", true,
         Reward{5, 1, 10000}},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The balance has to be in place before the dialog opens, because the colour of the cost
        // line is read without any press or step in between.
        holdDiamonds(c.diamonds);
        QMCommonDialog* dialog = c.open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getParent(), scene);
        engine::Node* content = contentOf(dialog);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->getContentSize(), engine::Size(300, 170));

        auto* question = content->getChildByName<engine::Label>("lbl_question");
        auto* cost = content->getChildByName<engine::Label>("lbl_cost");
        auto* gem = content->getChildByName<engine::Sprite>("sp_gem");
        auto* award = content->getChildByName<QMAwardIconSimpleNode>("award");
        // All four parts are asserted together because each is dereferenced below.
        ASSERT_TRUE(question && cost && gem && award);
        EXPECT_EQ(question->getString(), c.question);
        EXPECT_EQ(question->getPosition(), engine::Vec2(150, 170));
        EXPECT_EQ(cost->getString(), c.costLine);
        EXPECT_EQ(cost->getPosition(), engine::Vec2(150, 0));
        EXPECT_EQ(cost->getTextColor(), c.red ? engine::Color4B(255, 0, 0, 255) : engine::Color4B(255, 255, 150, 255));
        EXPECT_EQ(gem->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("c_gem.png"));
        EXPECT_FLOAT_EQ(gem->getScaleX(), 0.6f);
        EXPECT_EQ(gem->getPosition(), engine::Vec2(150 - cost->getContentSize().width / 2 + 93, 15));
        EXPECT_EQ(award->getReward(), c.award);
        EXPECT_EQ(award->getPosition(), engine::Vec2(150, 83));
        // Takes this case's dialog off the stage before the next one opens.
        dialog->removeFromParent();
    }
}

TEST_F(QuickBuyDialogTest, OkWithDiamondsEqualToTheCostSendsTheExchangeWithTheCircle) {
    // Exactly the price of the arena tickets, so this proves that the comparison lets an equal
    // balance through.
    holdDiamonds(50);
    QMCommonDialog* dialog = QMQuickBuyDialog::addBuyPowerDialog(POWER_PVP);
    ASSERT_NE(dialog, nullptr);
    press(dialog, "btn_1");

    ASSERT_EQ(backend.postedIds(), std::vector<int>{pb::ReqQuickBuyPower});
    const auto envelope = backend.envelope(0);
    ASSERT_TRUE(envelope.has_value());
    pb::ReqQuickBuyPowerData body;
    // Unpacking fails if the envelope carries another message type, so this checks the kind of
    // body before its field is read.
    ASSERT_TRUE(envelope->data().UnpackTo(&body));
    EXPECT_EQ(body.powertype(), POWER_PVP);
    // The count of 1 comes from the transport's recorder and shows that the request was sent with
    // the loading circle; the reply has to bring it back to 0.
    EXPECT_EQ(ui.loading, 1);
    // No success message may appear yet: at this point the request is only posted, not answered.
    EXPECT_TRUE(toasts().empty());

    stepSeconds(1.0f);
    EXPECT_TRUE(dialogsOnStage().empty());

    // The reply, observed by the UI services, tells the player.
    backend.replyLast(transporttest::replyOf({transporttest::response(pb::OnReqQuickBuyPower, 0)}));
    director->stepFrames(2);
    EXPECT_EQ(toasts(), std::vector<std::string>{"兑换成功！"});
    EXPECT_EQ(ui.loading, 0);
}

TEST_F(QuickBuyDialogTest, OkShortOfDiamondsToastsAndSendsNothing) {
    // One diamond short of the coin price of 10.
    holdDiamonds(9);
    QMCommonDialog* dialog = QMQuickBuyDialog::addBuyCoinDialog();
    ASSERT_NE(dialog, nullptr);
    press(dialog, "btn_1");
    EXPECT_TRUE(backend.posts.empty());
    // This text comes from the real notification layer, not from the recorder's own toasts list.
    EXPECT_EQ(toasts(), std::vector<std::string>{"钻石不足。"});
    stepSeconds(1.0f);
    EXPECT_TRUE(dialogsOnStage().empty());

    // The diamonds are counted again when OK is pressed: a red line that is
    // paid for by then still buys.
    QMCommonDialog* second = QMQuickBuyDialog::addBuyCoinDialog();
    // Raised after the dialog was opened with 9 diamonds, so the press compares 10 with a price of
    // 10 and posts.
    holdDiamonds(10);
    press(second, "btn_1");
    EXPECT_EQ(backend.postedIds(), std::vector<int>{pb::ReqQuickBuyCoin});
    const auto envelope = backend.envelope(0);
    ASSERT_TRUE(envelope.has_value());
    // The coin exchange sends no body, unlike the power exchange, which names the power type.
    EXPECT_FALSE(envelope->has_data());
}

TEST_F(QuickBuyDialogTest, CancelOnlyCloses) {
    // Plenty of diamonds, so a missing post can only be due to the cancel button and not to a
    // shortage.
    holdDiamonds(1000);
    QMCommonDialog* dialog = QMQuickBuyDialog::addBuyPowerDialog(POWER_STORY);
    ASSERT_NE(dialog, nullptr);
    press(dialog, "btn_2");
    stepSeconds(1.0f);
    EXPECT_TRUE(backend.posts.empty());
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(dialogsOnStage().empty());
}

TEST_F(QuickBuyDialogTest, NoRuleNoDialog) {
    // A rich balance rules out shortage as the reason for the null results below.
    holdDiamonds(1000);
    EXPECT_EQ(QMQuickBuyDialog::addBuyPowerDialog(POWER_TOWER), nullptr);
    EXPECT_EQ(QMQuickBuyDialog::addBuyPowerDialog(0), nullptr);
    EXPECT_EQ(QMQuickBuyDialog::powerQuestion(POWER_TOWER), "");

    // Dropping the data manager takes away the rules loaded in SetUp, so even the coin and story
    // offers, which open in the tests above, now give null.
    QMDataManager::resetInstance(); // the configuration not loaded
    EXPECT_EQ(QMQuickBuyDialog::addBuyCoinDialog(), nullptr);
    EXPECT_EQ(QMQuickBuyDialog::addBuyPowerDialog(POWER_STORY), nullptr);
    EXPECT_TRUE(dialogsOnStage().empty());
    EXPECT_TRUE(backend.posts.empty());
}

} // namespace
