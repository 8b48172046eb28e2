// The developer scenes: keys held down, the bare enter-server request, and the
// test page's reply parsed from a real loopback server.

#include "Classes/Net/Transport/TransportTestKit.h"

#include "Classes/Screens/Dev/QMTestScene.h"
#include "Classes/Screens/Dev/QMTestScene2.h"
#include "Classes/Screens/Dev/SimpleClass.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace transporttest {
namespace {

class DeveloperScenesTest : public TransportTest {
protected:
    // The pressed-key list is reached through a static accessor and the URL variable belongs to
    // the whole process, so both would outlive a test. They are reset here to keep one test's keys
    // or address out of the next.
    void TearDown() override {
        QMTestScene::keyCodes().clear();
        unsetenv("QM_DEV_TEST_URL");
        TransportTest::TearDown();
    }
    engine::Director* director() { return engine::Director::getInstance(); }
};

TEST_F(DeveloperScenesTest, TheLabelListsTheKeysHeldDown) {
    auto* scene = QMTestScene::create();
    director()->runWithScene(scene);
    director()->mainLoop();
    engine::EventDispatcher* keys = director()->getEventDispatcher();

    // The label prints key codes in press order, each followed by a space: A is 124 and Space is
    // 59. Releasing A takes out its entry alone and leaves "59 ".
    keys->dispatchKeyboard(engine::KeyCode::A, true);
    keys->dispatchKeyboard(engine::KeyCode::Space, true);
    keys->dispatchKeyboard(engine::KeyCode::A, true); // held: listed once
    EXPECT_EQ(scene->getResultLabel()->getString(), "124 59 ");
    keys->dispatchKeyboard(engine::KeyCode::A, false);
    EXPECT_EQ(scene->getResultLabel()->getString(), "59 ");
    keys->dispatchKeyboard(engine::KeyCode::Space, false);
    EXPECT_EQ(scene->getResultLabel()->getString(), "");
}

TEST_F(DeveloperScenesTest, TestSendsABareEnterServerRequest) {
    auto* scene = QMTestScene::create();
    director()->runWithScene(scene);
    director()->mainLoop();
    engine::ui::MenuItem* test = nullptr;
    // The button is found by its place in the scene: the first item of the menu. The null check
    // below covers a scene with no menu or a first child of another kind.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* menu = dynamic_cast<engine::ui::Menu*>(child)) {
            test = dynamic_cast<engine::ui::MenuItem*>(menu->getChildren().front());
        }
    }
    ASSERT_NE(test, nullptr);
    test->activate();
    // Comparing the whole list also proves that nothing else was posted.
    ASSERT_EQ(backend.postedIds(), std::vector<int>{5});
    EXPECT_FALSE(backend.envelope(0)->has_data());
    EXPECT_EQ(ui.loadingAdds, 0);
}

TEST_F(DeveloperScenesTest, TheTestPageReplyIsParsedAsATestMessage) {
    httplib::Server server;
    server.Post("/Pages/TestPage1.aspx", [](const httplib::Request&, httplib::Response& res) {
        pb::TestMsg message;
        (*message.mutable_t())[1] = "one";
        (*message.mutable_t())[2] = "two";
        res.set_content(message.SerializeAsString(), "application/octet-stream");
    });
    // Binding comes before the thread starts, so the port is known when the URL is built and
    // connections can already queue.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    setenv("QM_DEV_TEST_URL", ("http://127.0.0.1:" + std::to_string(port) + "/Pages/TestPage1.aspx").c_str(), 1);

    auto* scene = QMTestScene2::create();
    director()->runWithScene(scene);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A negative count means no reply has been parsed yet. The loop drives the frames itself and
    // gives up after ten seconds, so a lost reply fails the check below instead of hanging.
    while (scene->lastEntryCount() < 0 && std::chrono::steady_clock::now() < limit) {
        director()->mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // This is a non-fatal check on purpose of flow: returning here would destroy a joinable
    // thread, which ends the process. The join must also come before the server goes, since the
    // thread uses it by reference.
    EXPECT_EQ(scene->lastEntryCount(), 2);
    engine::HttpClient::resetInstance();
    server.stop();
    serving.join();
}

TEST(SimpleClassTest, AddKeepsTheSum) {
    SimpleClass simple;
    // The sum starts at 1 and is kept between calls: 1 + 2 = 3, then 3 - 1 = 2.
    EXPECT_EQ(simple.add(2), 3);
    EXPECT_EQ(simple.add(-1), 2);
}

} // namespace
} // namespace transporttest
