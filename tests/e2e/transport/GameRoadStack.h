#pragma once
// The whole game against the development server, for end-to-end roads through
// its screens and battles: the dev-server stack (DevServerStack) with the
// sample assets and the widget readers, the screen catalog installed, the
// player logged in and on the server, the static data loaded and the saved
// settings read from an in-memory store.
//
//   class MyRoadTest : public transporttest::GameRoadStack {};
//   TEST_F(MyRoadTest, ...) {
//       QMUIManager::getInstance()->EnterTower();
//       ASSERT_TRUE(runUntil([&] { return running<QMTowerMenu>() != nullptr; }));
//   }
//
// Link what the screens need (qm_screens and below) besides DevServerStack's sources.

#include "tests/e2e/transport/DevServerStack.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Screens/QMScreenCatalog.h"
#include "engine/app/Director.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"

#include <optional>

namespace transporttest {

class GameRoadStack : public DevServerStack {
protected:
    void SetUp() override {
        engine::UserDefault::setInMemory(true);
        DevServerStack::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR});
        engine::registerWidgetReaders();
        QMScreenCatalog::install();
        loginAndEnter();
        QMDataManager::getInstance()->preLoad();
        QMUserSetting::getInstance()->load();
    }
    void TearDown() override {
        QMUIManager::clearRegistrations();
        DevServerStack::TearDown();
    }

    // The running scene as T, or null.
    template <class T>
    static T* running() {
        return dynamic_cast<T*>(director()->getRunningScene());
    }
    // How many requests of that id the server has seen.
    int seen(int requestId) const {
        int count = 0;
        for (const auto& request : server->requestsSeen()) count += request.requestId == requestId;
        return count;
    }
    // The body of the last request of that id the server has seen, read as T.
    template <class T>
    std::optional<T> lastSeen(int requestId) const {
        std::optional<T> last;
        for (const auto& request : server->requestsSeen()) {
            if (request.requestId != requestId) continue;
            last.emplace();
            request.envelope.data().UnpackTo(&*last);
        }
        return last;
    }
};

} // namespace transporttest
