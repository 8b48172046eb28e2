/*
 * Stands up a playable screen environment over the transport fixture and drives it by hand.
 * SetUp() prepares storage, assets, host and tables before a scene runs, because the later steps
 * rely on the earlier ones. After that time moves only when a helper steps the director: answer(),
 * showScene() and tapping by name or point each step one frame so that their effect is visible on
 * return. Requests are looked up in the backend's record by id, and the index found there is used
 * to reply.
 */
#include "support/ScreenTestKit.h"
#include "support/TempFolder.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Foundation/UI/Toast.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Proto/MessageBodies.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "Classes/Screens/QMScreenCatalog.h"
#include "engine/app/Director.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <cmath>

namespace screentest {

void ScreenTest::SetUp() {
    // Chosen before the base SetUp(), so that the store is already in memory when anything there
    // first asks for it.
    engine::UserDefault::setInMemory(true);
    TransportTest::SetUp();
    writable = enginetest::testTempFolder("screens");
    std::filesystem::remove_all(writable);
    std::filesystem::create_directories(writable);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({QM_ASSETS_DIR});
    files->setWritablePath(writable.string());
    engine::registerWidgetReaders();
    QMSharedInterface::setServerMode(QMSharedInterface::kServerRelease);
    JniFunc::setHost(&host);
    QMScreenCatalog::install();
    QMDataManager::getInstance()->preLoad();
    // As the start scene does: the player state is filled before the screens see a reply.
    QMServerLogic::getInstance();
    engine::Director* director = engine::Director::getInstance();
    scene = engine::Scene::create();
    director->runWithScene(scene);
    director->stepFrames(1);
    touch = std::make_unique<engine::TouchInjector>(*director->getEventDispatcher());
    auto info = std::make_unique<pb::PBUserBaseInfo>();
    info->set_userid(kPlayerId);
    info->set_nickname("旧名字");
    player()->m_BaseInfo = std::move(info);
    // Added last, so events raised by the steps above are not counted in infoChanges.
    ObserverCenter::getInstance()->addObserver(this, &ScreenTest::onInfoChange, EVENT_INFO_CHANGE);
}

void ScreenTest::TearDown() {
    // The centre holds a pointer to this fixture, so it is taken out before anything else is torn
    // down.
    ObserverCenter::getInstance()->removeObserver(this, EVENT_INFO_CHANGE);
    // The injector was built on the director's dispatcher and must go before the base teardown can
    // take that away.
    touch.reset();
    TransportTest::TearDown();
    // Cleared after the base teardown, so code running there can still reach the host, but before
    // the member `host` dies with the fixture.
    JniFunc::setHost(nullptr);
    std::filesystem::remove_all(writable);
}

void ScreenTest::showScene(engine::Scene* scene) {
    // A failed assertion leaves just this function; show() still returns the null pointer to the
    // test.
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    frames(1);
}

void ScreenTest::frames(unsigned n) { engine::Director::getInstance()->stepFrames(n); }

// Sixty frames make a second, rounded to the nearest: 0.33 s is 19.8 and steps 20 frames, while
// 0.008 s is 0.48 and steps none.
void ScreenTest::seconds(float s) { frames(static_cast<unsigned>(std::lround(s * 60.0f))); }

engine::Scene* ScreenTest::running() { return engine::Director::getInstance()->getRunningScene(); }

int ScreenTest::lastPost(int requestId) const {
    const std::vector<int> ids = backend.postedIds();
    // Searches backwards with a signed index, so the loop can end below zero. For posts {71, 73,
    // 71}, id 71 gives 2, 73 gives 1 and 72 gives -1.
    for (int i = static_cast<int>(ids.size()) - 1; i >= 0; --i) {
        if (ids[static_cast<size_t>(i)] == requestId) return i;
    }
    return -1;
}

int ScreenTest::postCount(int requestId) const {
    int n = 0;
    for (int id : backend.postedIds()) n += id == requestId ? 1 : 0;
    return n;
}

void ScreenTest::answer(int requestId, int code, const google::protobuf::Message* body,
                        std::initializer_list<pb::ResponseMsg> extra) {
    const int i = lastPost(requestId);
    // Must stop here when nothing was sent, since -1 cast to size_t below would be a huge index.
    ASSERT_GE(i, 0) << "no request " << requestId << " was sent";
    pb::ResponseMsgList list;
    *list.add_msgs() = transporttest::response(requestId, code, body);
    for (const pb::ResponseMsg& r : extra) *list.add_msgs() = r;
    backend.reply(static_cast<size_t>(i), list);
    frames(1);
}

void ScreenTest::answerEmpty(int requestId) {
    // answer() borrows the raw pointer; the body stays owned here until the reply has been
    // handled.
    std::unique_ptr<google::protobuf::Message> body = MessageBodies::createResponseBody(requestId);
    answer(requestId, 0, body.get());
}

bool ScreenTest::tap(const std::string& name, engine::Node* root) {
    engine::Node* under = root ? root : running();
    engine::Node* node = under ? under->findDescendantByName(name) : nullptr;
    if (!node) return false;
    const engine::Size size = node->getContentSize();
    // The centre is taken in the node's own coordinates: a size of 80 x 40 gives (40, 20) before
    // conversion. True means the node was found, not that it reacted.
    return tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

bool ScreenTest::tapAt(const engine::Vec2& point) {
    touch->tap(point);
    frames(1);
    return true;
}

// No frame is stepped here, unlike the other two ways to tap.
bool ScreenTest::tap(engine::Node* node) { return touch->tapNode(node); }

void ScreenTest::setPower(PowerType type, int count, int max) {
    pb::PBPower power;
    power.set_type(type);
    power.set_count(count);
    power.set_max(max);
    // Replaces the whole entry of that type directly in the player state, without a reply or an
    // event from here.
    player()->m_Powers[type] = power;
}

void ScreenTest::setGameRecord(GameRecordType type, int count) {
    pb::PBGameRecord record;
    record.set_type(type);
    record.set_count(count);
    player()->m_GameRecords[type] = record;
}

std::vector<std::string> ScreenTest::toasts() {
    std::vector<std::string> out;
    for (engine::Node* child : QMSharedInterface::getInstance()->m_NotifyLayer->getChildren()) {
        if (dynamic_cast<Toast*>(child)) {
            auto* label = child->findDescendantByName<engine::Label>("text");
            // A toast without a "text" label still adds an empty string, so the result has one
            // entry per toast.
            out.push_back(label ? label->getString() : std::string());
        }
    }
    return out;
}

} // namespace screentest
