// The server picker's layout from the player state, its tap and drag rules,
// and the announcement dialog's queue driven by its "switch" frame event.

#include "support/ScreenTestKit.h"

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Widgets/CSScrollButton.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Screens/Server/QMBillboardDialog.h"
#include "Classes/Screens/Server/QMServerLayer.h"
#include "Classes/Screens/Server/QMServerZoneNode.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

using screentest::ScreenTest;
namespace pb = VevovOveDede::HttpMessage;

// Opens the server picker and the announcement dialog on a running scene and compares their nodes
// with data each test built itself. The picker tests write zones and servers straight into
// PlayerNetData, then open a layer, which turns them into zone rows and server buttons; pressing a
// zone row swaps the buttons. A chosen server comes back as EVENT_SERVER_SELECT, which the fixture
// collects in selected. The dialog tests hand over a queue of announcements and step the clock
// between presses, since a switch takes several frames. In both halves the data must be in place
// before the screen is opened or measured.
class ServerLayerTest : public ScreenTest {
protected:
    // The base goes first, so that the observer is added to the services the test will really use.
    void SetUp() override {
        ScreenTest::SetUp();
        ObserverCenter::getInstance()->addObserver(this, &ServerLayerTest::onSelect, EVENT_SERVER_SELECT);
    }
    // The observer is registered with this object, so it has to go before the fixture is
    // destroyed. It is removed ahead of the base teardown, the reverse of the order in SetUp.
    void TearDown() override {
        ObserverCenter::getInstance()->removeObserver(this, EVENT_SERVER_SELECT);
        ScreenTest::TearDown();
    }
    // The payload is a pointer to the server id. The value is copied at once, so nothing here
    // depends on how long the sender keeps it.
    void onSelect(int, void* payload) { selected.push_back(*static_cast<int*>(payload)); }
    // Zones are keyed by id: a second call with the same id replaces the first zone.
    void addZone(int id, const std::string& name) {
        pb::PBBigServerList z;
        z.set_bigserverid(id);
        z.set_bigservername(name);
        PlayerNetData::getInstance()->m_BigServers[id] = z;
    }
    // Servers are appended in call order with no check for duplicates, and the zone test relies on
    // that order to match rows with entries. A detail of 1 is what makes a row show its new-server
    // sprite.
    void addServer(int id, int zone, int state, int detail = 0) {
        pb::PBServerList s;
        s.set_serverid(id);
        s.set_bigserverid(zone);
        s.set_serverstate(state);
        s.set_serverdetail(detail);
        s.set_servername("S" + std::to_string(id));
        PlayerNetData::getInstance()->m_AllServers.push_back(s);
    }
    // Fill the player state before calling this, because the rows are made from it. The layer
    // joins the running scene before it opens, and one frame then runs.
    QMServerLayer* openLayer() {
        QMServerLayer* layer = QMServerLayer::create();
        EXPECT_NE(layer, nullptr);
        running()->addChild(layer, 100);
        layer->open();
        frames(1);
        return layer;
    }
    // The marker tells a missing text widget from one that is there but empty.
    static std::string textOf(engine::Node* row, const char* name) {
        auto* t = row->findDescendantByName<engine::ui::Text>(name);
        return t ? t->getString() : "<none>";
    }
    // A node that does not exist counts as not shown, so only a true result proves that the name
    // is right.
    static bool shown(engine::Node* row, const std::string& name) {
        engine::Node* n = row->findDescendantByName(name);
        return n && n->isVisible();
    }
    std::vector<int> selected;
};

TEST_F(ServerLayerTest, RowsFillTwoColumnsFromTheTop) {
    const struct {
        int index;
        // These numbers fit x = 170 + 320 * (index % 2) and y = height - 40 - 80 * (index / 2),
        // with whole division. Index 4 at height 500 gives x 170 and y 500 - 40 - 160 = 300.
        float x, y;
    } cases[] = {{0, 170, 460}, {1, 490, 460}, {2, 170, 380}, {4, 170, 300}};
    for (const auto& c : cases) {
        EXPECT_EQ(QMServerLayer::serverRowPosition(c.index, 80, 500), engine::Vec2(c.x, c.y)) << c.index;
    }
    // Five servers need three lines of two, 3 * 80 = 240, which exceeds the view's 100. In the
    // next check one line needs only 80, so the view's 480 wins.
    EXPECT_FLOAT_EQ(QMServerLayer::serverListHeight(5, 80, 100), 240) << "five rows: three lines";
    EXPECT_FLOAT_EQ(QMServerLayer::serverListHeight(1, 80, 480), 480) << "never below the view";
}

TEST_F(ServerLayerTest, ZonesListThePseudoZoneFirstAndEachZoneItsServers) {
    // This layer opens on an empty state and is removed before the data is added; a second layer
    // is opened for the filled state.
    QMServerLayer* empty = openLayer();
    ASSERT_EQ(empty->getZoneRows().size(), 1u) << "no zones: only the pseudo-zone";
    EXPECT_EQ(empty->getZoneRows()[0]->getNameText()->getString(), "最近登录");
    empty->removeSelf();

    addZone(1, "一区");
    addZone(2, "二区");
    // The states for ids 1 to 5 come out as 2, 3, 1, 4, 3, so each of the three shown states
    // occurs and id 4 has one without a sprite or text. Only id 2 is marked as new.
    for (int id = 1; id <= 5; ++id) addServer(id, 1, id == 4 ? 4 : (id % 3) + 1, id == 2 ? 1 : 0);
    pb::PBUserLoginServer mine;
    // This record carries no server name, so the S3 expected below can only come from the server
    // list.
    mine.set_serverid(3);
    mine.set_username("阿明");
    mine.set_userlevel(12);
    PlayerNetData::getInstance()->m_UserServers.push_back(mine);
    pb::PBUserLoginServer lost;
    // Id 77 is in no zone and not in the server list, so the row has to fall back on the name in
    // the record itself.
    lost.set_serverid(77);
    lost.set_servername("旧服");
    PlayerNetData::getInstance()->m_UserServers.push_back(lost);

    QMServerLayer* layer = openLayer();
    ASSERT_EQ(layer->getZoneRows().size(), 3u);
    EXPECT_EQ(layer->getZoneRows()[1]->getNameText()->getString(), "一区");
    EXPECT_TRUE(layer->getZoneRows()[1]->getDivider()->isVisible());
    EXPECT_FALSE(layer->getZoneRows()[2]->getDivider()->isVisible()) << "the zone with the largest id";

    // The player's servers first, with its zone's name, or its own for one the list lacks.
    ASSERT_EQ(layer->getServerButtons().size(), 2u);
    engine::Node* myRow = layer->getServerButtons()[0]->getParent();
    EXPECT_EQ(textOf(myRow, "text_server_name"), "一区:S3");
    EXPECT_EQ(textOf(myRow, "text_my_name"), "阿明:(12级)");
    EXPECT_EQ(textOf(layer->getServerButtons()[1]->getParent(), "text_server_name"), "旧服");
    EXPECT_EQ(layer->getServerButtons()[1]->getTag(), 77);

    layer->onBigServerBtnPressed(layer->getZoneRows()[1]);
    const auto& rows = layer->getServerButtons();
    ASSERT_EQ(rows.size(), 5u);
    const float h = layer->getServerList()->getInnerContainerSize().height;
    EXPECT_EQ(rows[4]->getParent()->getPosition(), QMServerLayer::serverRowPosition(4, 80, h));
    EXPECT_FLOAT_EQ(rows[4]->getParent()->getPositionX(), 170) << "the fifth alone in the left column";
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Node* row = rows[i]->getParent();
        // Row i can be compared with entry i of the whole list only because all five servers
        // belong to zone 1 and were added in order.
        const int state = PlayerNetData::getInstance()->m_AllServers[i].serverstate();
        for (int n = 1; n <= 3; ++n) {
            // At most one of the three pairs is visible. For id 4, whose state is 4, all three
            // must be hidden.
            EXPECT_EQ(shown(row, "sprite_server_state_" + std::to_string(n)), state == n) << i;
            EXPECT_EQ(shown(row, "text_server_state_" + std::to_string(n)), state == n) << i;
        }
        EXPECT_EQ(shown(row, "sprite_new_server"), i == 1);
    }

    layer->onBigServerBtnPressed(layer->getZoneRows()[2]);
    EXPECT_TRUE(layer->getServerButtons().empty()) << "a zone without servers";
}

TEST_F(ServerLayerTest, ATapSelectsAndRemovesThePickerButADragSelectsNothing) {
    addZone(1, "一区");
    addServer(11, 1, 1);
    QMServerLayer* layer = openLayer();
    layer->onBigServerBtnPressed(layer->getZoneRows()[1]);
    // Half a second passes before the button's world position is taken, so that opening the layer
    // does not move it afterwards.
    seconds(0.5f);
    CSScrollButton* button = layer->getServerButtons()[0];
    const engine::Vec2 at = button->convertToWorldSpace(engine::Vec2(149, 32));

    // The finger stays on one point while the row moves up 30 under it. A check of finger movement
    // alone would see a tap here, yet no selection may follow.
    touch->began(0, at);
    frames(1);
    button->getParent()->setPositionY(button->getParent()->getPositionY() + 30); // the list scrolled
    touch->moved(0, at);
    frames(1);
    touch->ended(0, at);
    frames(1);
    EXPECT_TRUE(selected.empty());

    // The tap takes the layer off the scene. This reference keeps it alive so that its parent can
    // still be read afterwards.
    engine::RefPtr<QMServerLayer> keep(layer);
    // The row is still 30 higher than at first, so the point to tap is worked out again.
    const engine::Vec2 now = button->convertToWorldSpace(engine::Vec2(149, 32));
    tapAt(now);
    EXPECT_EQ(selected, (std::vector<int>{11}));
    EXPECT_EQ(layer->getParent(), nullptr);
}

using BillboardTest = ScreenTest;

TEST_F(BillboardTest, EachCloseSwitchesToTheNextAndThePressAfterTheLastCloses) {
    // Each complete {hh} becomes one line break, two in a row give an empty line, and the unclosed
    // one at the end stays as it is.
    EXPECT_EQ(QMBillboardDialog::withLineBreaks("a{hh}{hh}b{hh"), "a\n\nb{hh");
    std::queue<pb::PBAnnouncement> queue;
    for (const char* title : {"一", "二", "三"}) {
        pb::PBAnnouncement a;
        a.set_title(title);
        a.set_content(std::string(title) + "{hh}内容");
        queue.push(a);
    }
    QMBillboardDialog* dialog = QMBillboardDialog::create();
    ASSERT_NE(dialog, nullptr);
    running()->addChild(dialog);
    dialog->setContent(queue);
    int closed = 0;
    dialog->setAfterCloseCallback([&] { ++closed; });
    dialog->open();
    seconds(0.5f);
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "一");
    EXPECT_EQ(dialog->getContentLabel()->getString(), "一\n内容");
    EXPECT_FLOAT_EQ(dialog->getTitleLabel()->getPositionY(), dialog->getContentView()->getInnerContainerSize().height)
        << "a short text sits at the top of the view";

    // The first announcement is already showing, so two presses bring up the second and the third.
    for (const char* next : {"二", "三"}) {
        dialog->onBtnCloseCallback(nullptr);
        EXPECT_FALSE(dialog->getCloseButton()->isEnabled()) << "no second press during the switch";
        // Three frames are too few to reach the frame event, so the old title must still be there;
        // the half second below passes it.
        frames(3);
        EXPECT_NE(dialog->getTitleLabel()->getString(), next) << "the text changes at the frame event";
        seconds(0.5f);
        EXPECT_EQ(dialog->getTitleLabel()->getString(), next);
        EXPECT_TRUE(dialog->getCloseButton()->isEnabled());
    }
    // The dialog removes itself on the last press, and this reference keeps it valid for the
    // parent check.
    engine::RefPtr<QMBillboardDialog> keep(dialog);
    dialog->onBtnCloseCallback(nullptr);
    seconds(0.5f);
    // Three presses have been made by now. A count of 1 shows that the two switches did not run
    // the close callback.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dialog->getParent(), nullptr) << "it removes itself";
}

TEST_F(BillboardTest, ALongTextMakesTheViewScroll) {
    pb::PBAnnouncement a;
    a.set_title("长");
    std::string content;
    // Sixty lines are meant to be far taller than the view.
    for (int i = 0; i < 60; ++i) content += "一行{hh}";
    a.set_content(content);
    std::queue<pb::PBAnnouncement> queue;
    queue.push(a);
    QMBillboardDialog* dialog = QMBillboardDialog::create();
    running()->addChild(dialog);
    dialog->setContent(queue);
    // The dialog is never opened here: setContent alone has to size the inner container.
    EXPECT_GT(dialog->getContentView()->getInnerContainerSize().height,
              dialog->getContentView()->getContentSize().height);
}

} // namespace
