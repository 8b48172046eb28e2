/*
 * Checks the small resource label, an icon with a value and an optional plus button, against
 * player state held in PlayerNetData. The fixture seeds that state with known amounts, and the
 * tests then change it and signal through ObserverCenter, either as a server response or as the
 * general info event. Changing the state alone does not touch a label on stage: its text moves
 * only when a signal it listens to arrives. The remaining tests cover unknown types, missing
 * records and taps on the button.
 */
#include "Classes/Foundation/Widgets/WidgetFixture.h"

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Net/Ui/QMTopLabelNode.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Proto/MessageIds.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;

class TopLabelNodeTest : public widgettest::WidgetFixture {
protected:
    // The seeded amounts all differ, so a label that reads the wrong record shows a visibly wrong
    // text.
    void SetUp() override {
        WidgetFixture::SetUp();
        setCurrency(CURRENCY_GOLD, 12345);
        setCurrency(CURRENCY_DIAMOND, 67);
        setCurrency(CURRENCY_HONOR, 8);
        setPower(POWER_STORY, 30, 120);
        setPower(POWER_PVP, 5, 10);
    }

    // Writes the record in place and notifies nobody, which lets a test separate the change of
    // state from the signal that makes a label read it.
    static void setCurrency(CurrencyType type, int64_t count) {
        PlayerNetData::PBCurrency& record = PlayerNetData::getInstance()->m_Currencies[type];
        record.set_type(type);
        record.set_count(count);
    }
    static void setPower(PowerType type, int count, int max) {
        PlayerNetData::PBPower& record = PlayerNetData::getInstance()->m_Powers[type];
        record.set_type(type);
        record.set_count(count);
        record.set_max(max);
    }
    // Delivers the response straight to the observers without any request. The id is both the key
    // they subscribe to and a field of the response.
    static void reply(int responseId, int rstCode) {
        QMHttpResponse response;
        response.responseId = responseId;
        response.rstCode = rstCode;
        ObserverCenter::getInstance()->notifyServer(responseId, response);
    }

    // The scene holds the label from here on, so tests may use the raw pointer while it stays a
    // child.
    QMTopLabelNode* onStage(int type) {
        QMTopLabelNode* label = QMTopLabelNode::create(type, true);
        scene->addChild(label);
        return label;
    }
    static std::string valueOf(QMTopLabelNode* label) { return label->getNumText()->getString(); }
};

struct TypeCase {
    int type;
    const char* frame;
    std::string value;
};

TEST_F(TopLabelNodeTest, EachTypeShowsItsIconAndValue) {
    for (const TypeCase& c : std::vector<TypeCase>{{1, "icon_coin_1.png", "12345"},
                                                   {2, "icon_gem_1.png", "67"},
                                                   {3, "icon_story_power_1.png", "30/120"},
                                                   {4, "icon_story_power_1.png", "5/10"},
                                                   {5, "p_honor_coin.png", "8"}}) {
        SCOPED_TRACE(c.type);
        QMTopLabelNode* label = QMTopLabelNode::create(c.type, false);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getLabelType(), c.type);
        EXPECT_EQ(label->getIcon()->getSpriteFrame(), frameNamed(c.frame));
        EXPECT_EQ(valueOf(label), c.value);
        EXPECT_FALSE(label->getAddButton()->isVisible());
    }
    // A currency the player state lacks reads 0.
    PlayerNetData::getInstance()->m_Currencies.clear();
    EXPECT_EQ(valueOf(QMTopLabelNode::create(2, true)), "0");
}

TEST_F(TopLabelNodeTest, OnStageValuesFollowTheInfoEventAndTheirOwnResponses) {
    QMTopLabelNode* coins = onStage(TopLabelNodeType_Coin);
    QMTopLabelNode* power = onStage(TopLabelNodeType_StoryPower);

    setCurrency(CURRENCY_GOLD, 500);
    setPower(POWER_STORY, 31, 120);
    reply(pb::OnReqGetUserCurrency, 0);
    EXPECT_EQ(valueOf(coins), "500");
    // The power record already says 31, but this label still waits for its own response.
    EXPECT_EQ(valueOf(power), "30/120"); // currencies do not concern a power label

    reply(pb::OnReqGetUserPower, 0);
    EXPECT_EQ(valueOf(power), "31/120");

    setCurrency(CURRENCY_GOLD, 600);
    setPower(POWER_STORY, 32, 120);
    // Both replies carry a failing result code, so the new 600 and 32 stay unseen although they
    // are already stored.
    reply(pb::OnReqGetUserCurrency, 1200);
    reply(pb::OnReqGetUserPower, QMHttpResponse::kTransportFailure);
    EXPECT_EQ(valueOf(coins), "500");
    EXPECT_EQ(valueOf(power), "31/120");

    // This event carries no result code, and labels of both kinds read the state again.
    ObserverCenter::getInstance()->notify(EVENT_INFO_CHANGE);
    EXPECT_EQ(valueOf(coins), "600");
    EXPECT_EQ(valueOf(power), "32/120");

    // Off stage it stops listening.
    coins->retain();
    // Removal drops the scene's reference. Without the retain() above, the label could be
    // destroyed and the checks below would read freed memory.
    coins->removeFromParent();
    setCurrency(CURRENCY_GOLD, 700);
    ObserverCenter::getInstance()->notify(EVENT_INFO_CHANGE);
    reply(pb::OnReqGetUserCurrency, 0);
    EXPECT_EQ(valueOf(coins), "600");
    scene->addChild(coins);
    coins->release();
    ObserverCenter::getInstance()->notify(EVENT_INFO_CHANGE);
    EXPECT_EQ(valueOf(coins), "700");
}

// Unlike a missing currency, which reads 0 on creation, a missing power record leaves the old text
// standing through both signals.
TEST_F(TopLabelNodeTest, AMissingPowerRecordKeepsTheValueShown) {
    QMTopLabelNode* power = onStage(TopLabelNodeType_PvpPower);
    PlayerNetData::getInstance()->m_Powers.clear();
    reply(pb::OnReqGetUserPower, 0);
    ObserverCenter::getInstance()->notify(EVENT_INFO_CHANGE);
    EXPECT_EQ(valueOf(power), "5/10");
}

TEST_F(TopLabelNodeTest, ATypeOutsideTheTableKeepsTheLayoutLook) {
    // 0 and 6 lie just outside the valid types 1 to 5, and -1 covers negative input. The label
    // still reports the type it was given.
    for (int type : {0, 6, -1}) {
        SCOPED_TRACE(type);
        QMTopLabelNode* label = onStage(type);
        // A label made without a type supplies the expected text and icon, so the test need not
        // repeat the layout's defaults.
        QMTopLabelNode* plain = QMTopLabelNode::create();
        ObserverCenter::getInstance()->notify(EVENT_INFO_CHANGE);
        reply(pb::OnReqGetUserCurrency, 0);
        reply(pb::OnReqGetUserPower, 0);
        EXPECT_EQ(valueOf(label), valueOf(plain));
        EXPECT_EQ(label->getIcon()->getSpriteFrame(), plain->getIcon()->getSpriteFrame());
        EXPECT_EQ(label->getLabelType(), type);
    }
}

TEST_F(TopLabelNodeTest, ThePlusButtonCallsItsListener) {
    QMTopLabelNode* label = onStage(TopLabelNodeType_Gem);
    label->setPosition(engine::Vec2(300, 600));
    int clicks = 0;
    engine::Ref* sender = nullptr;
    label->setButtonClickCallback([&](engine::Ref* from) {
        ++clicks;
        sender = from;
    });
    ASSERT_TRUE(touch->tapNode(label->getAddButton()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, label->getAddButton());

    label->setButtonShow(false);
    // A hidden button takes no tap, so the count stays at 1.
    EXPECT_FALSE(touch->tapNode(label->getAddButton()));
    EXPECT_EQ(clicks, 1);
}

} // namespace
