#pragma once
// The client's transport, server logic and restart against the development
// server, in-process on a free loopback port, through the engine's HTTP client
// and the real director on the fixed clock. For end-to-end tests that play the
// screens' part:
//
//   class MyRoadTest : public transporttest::DevServerStack {};
//   TEST_F(MyRoadTest, ...) {
//       loginAndEnter();                                   // 65, 1, 57, 5 and the whole fetch
//       server->setFault(24, {devserver::FaultKind::ResultCode, 0, 2001, 1});
//       http()->send(RequestId::ReqStartStory, body, true);
//       ASSERT_TRUE(runUntil([&] { return ui.openDialogs() == 1; }));
//       ui.pressOk();
//   }
//
// Dialogs go to the recording UI sink (`ui`); `http()->setUi(nullptr)` puts
// the game's own dialogs on screen instead (register the widget readers and
// the asset search path first). Link TransportTestKit.cpp and this file's
// source with devserver_core.

#include "Classes/Net/Transport/TransportTestKit.h"
#include "devserver/core/DevServer.h"

#include <chrono>
#include <functional>
#include <memory>

namespace engine {
class Director;
}

namespace transporttest {

class DevServerStack : public TransportTest {
protected:
    DevServerStack();
    ~DevServerStack() override;
    void SetUp() override;
    void TearDown() override;

    static engine::Director* director();

    // Steps frames, waiting for completions between them, until `done` holds;
    // false when `limit` passed first.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

    // The road to the main menu's state: request 65 to the default address (the
    // server's port), its reply's address taken, a guest login (1), the server
    // list (57), the first server entered (5) and every fetch reply applied.
    void loginAndEnter();

    std::unique_ptr<devserver::DevServer> server;

private:
    class LoginScreen;
    std::unique_ptr<LoginScreen> screen_;
};

} // namespace transporttest
