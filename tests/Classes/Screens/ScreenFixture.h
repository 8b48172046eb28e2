#pragma once
// What a screen or dialog test wants: the transport on the recording backend
// and UI (TransportTestKit), the sample assets on the search path with the
// widget readers, every static table loaded, fresh UI services, the server
// logic observing, a running scene, and a player whose base info the test
// fills. Time moves only by whole frames of the fixed clock.
//
//   class MyDialogTest : public screentest::ScreenFixture {};
//   TEST_F(MyDialogTest, ...) {
//       auto* dialog = openOnScene(QMVipInfoDialog::create());
//       dialog->onClickBtnReward(nullptr);
//       EXPECT_EQ(backend.postedIds(), std::vector<int>{71});
//       backend.replyLast(replyOf({response(71, 0, &reply)}));
//   }
//
// Link tests/Classes/Net/Transport/TransportTestKit.cpp.

#include "Classes/Net/Transport/TransportTestKit.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Foundation/UI/Toast.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchInjector.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

#include <optional>
#include <string>
#include <vector>

namespace screentest {

namespace pb = VevovOveDede::HttpMessage;
using transporttest::replyOf;
using transporttest::response;

class ScreenFixture : public transporttest::TransportTest {
public:
    static constexpr int kPlayerId = 4242;

protected:
    void SetUp() override {
        TransportTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR});
        engine::registerWidgetReaders();
        QMDataManager::getInstance()->preLoad();
        QMServerLogic::getInstance();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop();
        auto info = std::make_unique<pb::PBUserBaseInfo>();
        info->set_userid(kPlayerId);
        info->set_nickname("旧名字");
        player()->m_BaseInfo = std::move(info);
        ObserverCenter::getInstance()->addObserver(this, &ScreenFixture::onInfoChange, EVENT_INFO_CHANGE);
    }
    void TearDown() override {
        ObserverCenter::getInstance()->removeObserver(this, EVENT_INFO_CHANGE);
        TransportTest::TearDown(); // resets every singleton of the process
    }

    static PlayerNetData* player() { return PlayerNetData::getInstance(); }
    static void frames(unsigned n) { engine::Director::getInstance()->stepFrames(n); }

    // Taps a node (a button) through the real dispatcher; false when it is not on screen.
    static bool tap(engine::Node* node) {
        engine::TouchInjector touch(*engine::Director::getInstance()->getEventDispatcher());
        return touch.tapNode(node);
    }

    // Puts a dialog on the running scene and opens it, its opening finished.
    template <class T>
    T* openOnScene(T* dialog) {
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        scene->addChild(dialog, 10);
        dialog->open();
        frames(30);
        return dialog;
    }

    // The texts of the toasts now on the notification node.
    static std::vector<std::string> toasts() {
        std::vector<std::string> texts;
        for (engine::Node* child : QMSharedInterface::getInstance()->m_NotifyLayer->getChildren()) {
            if (auto* toast = dynamic_cast<Toast*>(child)) {
                if (auto* label = toast->findDescendantByName<engine::Label>("text"))
                    texts.push_back(label->getString());
            }
        }
        return texts;
    }

    // The body of the last request sent, as T; none when there is none of that class.
    template <class T>
    std::optional<T> lastBody() const {
        if (backend.posts.empty()) return std::nullopt;
        const auto envelope = backend.envelope(backend.posts.size() - 1);
        T body;
        if (!envelope || !envelope->data().UnpackTo(&body)) return std::nullopt;
        return body;
    }

    static void setPower(PowerType type, int count, int max = 100) {
        pb::PBPower power;
        power.set_type(type);
        power.set_count(count);
        power.set_max(max);
        player()->m_Powers[type] = power;
    }

    static void setGameRecord(GameRecordType type, int count) {
        pb::PBGameRecord record;
        record.set_type(type);
        record.set_count(count);
        player()->m_GameRecords[type] = record;
    }

    engine::Scene* scene = nullptr;
    int infoChanges = 0;

private:
    void onInfoChange(int, void*) { ++infoChanges; }
};

} // namespace screentest
