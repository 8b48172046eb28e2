// The server reply road of the client: the bytes of an HTTP reply body as the
// transport receives them for a request (its id from the first byte), parsed
// as the response list, dispatched response by response to the server logic
// (player, arena and rank state) and to the screen that stands meanwhile, and
// the codes handled (toast, retry dialog, fatal dialog). Requests the handlers
// send in turn go nowhere; dialogs are shown and never answered, or (odd
// second byte) cannot be built.
//
// Bits 1 to 3 of the second byte choose the standing screen (0 none): the
// prepare menu, the equipment list, the hero list, the main menu, the shop,
// the quest list, the arena lobby. It is built over a small player state
// before the reply comes, lives through the reply and two seconds of its
// timers (the reply's server time moves their clock), and is then scrolled
// and refilled: whatever it kept from before the reply is used again.

#include "FuzzSupport.h"
#include "HeadlessEngine.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/BattleScene/Menus/QMPvePrepareMenu.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Net/State/RankNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpBackend.h"
#include "Classes/Net/Transport/QMTransportUi.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Screens/Arena/QMPvpListMenu.h"
#include "Classes/Screens/Equip/QMEquipListLayer.h"
#include "Classes/Screens/Hero/QMCardListScene.h"
#include "Classes/Screens/MainMenu/QMMainMenuScene.h"
#include "Classes/Screens/QMScreenCatalog.h"
#include "Classes/Screens/Quest/QMQuestListScene.h"
#include "Classes/Screens/Shop/QMShopScene.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/TableView.h"

#include "message.pb.h"

#include <string>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// Keeps the completions of what the transport posts, so one can be answered.
class HeldBackend : public QMHttpBackend {
public:
    bool send(engine::HttpRequest request) override {
        held.push_back(std::move(request));
        return true;
    }
    void setTimeouts(std::chrono::milliseconds, std::chrono::milliseconds) override {}
    std::vector<engine::HttpRequest> held;
};

class SilentUi : public QMTransportUi {
public:
    void addLoading() override {}
    void removeLoading() override {}
    void showToast(const std::string&) override {}
    bool showDialog(DialogKind, const std::string&, std::function<void()>, std::function<void()>) override {
        return canShow;
    }
    bool canShow = true;
};

enum Screen { None, PrepareMenu, EquipList, HeroList, MainMenu, Shop, QuestList, ArenaLobby, kScreens };

// What the screens list before the reply: a profile, eight heroes with a
// team, a dozen pieces of equipment (some worn), the shop's goods and quests.
void seedPlayer() {
    PlayerNetData* player = PlayerNetData::getInstance();
    player->m_BaseInfo = std::make_unique<pb::PBUserBaseInfo>();
    player->m_BaseInfo->set_userid(4242);
    player->m_BaseInfo->set_level(30);
    player->m_BaseInfo->set_inittime(1700000000 - 3600);
    for (int i = 0; i < 8; ++i) {
        pb::PBHero hero;
        hero.set_heroid(10001 + i);
        hero.set_level(1 + i);
        hero.set_star(1 + i % 3);
        player->m_Heroes.try_emplace(hero.heroid(), hero);
    }
    for (int i = 0; i < 12; ++i) {
        pb::PBEquip equip;
        equip.set_uid("e" + std::to_string(i));
        equip.set_equipid(61011 + i % 5);
        equip.set_level(i);
        equip.set_gottime(1000 - i);
        if (i < 2) {
            equip.set_heroid(10004);
            (*player->m_Heroes[10004].mutable_equips())[1 + i] = equip.uid();
        }
        player->m_Equips.try_emplace(equip.uid(), equip);
    }
    for (TeamType type : {TEAM_STORY, TEAM_PVP}) {
        pb::PBTeam team;
        team.set_teamtype(type);
        team.set_teamidx(1);
        for (int slot = 1; slot <= 6; ++slot) (*team.mutable_slots())[slot] = slot <= 2 ? 10000 + slot : 0;
        (type == TEAM_PVP ? player->m_PvpTeams : player->m_StoryTeams).try_emplace(1, team);
    }
    pb::PBShopInfo shop;
    shop.set_shoptype(SHOP_TRAVEL);
    for (int i = 0; i < 8; ++i) {
        pb::PBShopItem* item = shop.add_items();
        item->set_idx(i + 1);
        item->set_itemmaintype(5);
        item->set_itemsubtype(1);
        item->set_count(10 + i);
    }
    player->m_ShopInfos.try_emplace(SHOP_TRAVEL, shop);
    for (const auto& [id, row] : QMDataManager::getInstance()->m_QuestInfo->getAll()) {
        pb::PBQuest quest;
        quest.set_questid(id);
        player->m_Quests.try_emplace(id, quest);
    }
    QMGameState* state = QMGameState::getInstance();
    state->pveKind = PveKind::Story;
    state->storyType = STORY_NORMAL;
    state->chapterId = 110001;
    state->stageId = 1;
}

engine::Node* standScreen(int screen) {
    switch (screen) {
        case PrepareMenu: {
            QMPvePrepareMenu* menu = QMPvePrepareMenu::create();
            if (menu) menu->open();
            return menu;
        }
        case EquipList: {
            QMEquipListLayer* list = QMEquipListLayer::create();
            if (list) list->setMode3("e3");
            return list;
        }
        case HeroList: return QMCardListScene::createScene();
        case MainMenu: return QMMainMenuScene::createScene();
        case Shop: {
            QMShopScene* shop = QMShopScene::createScene();
            if (shop) shop->setShopType(SHOP_TRAVEL);
            return shop;
        }
        case QuestList: return QMQuestListScene::createScene();
        case ArenaLobby: return QMPvpListMenu::createScene();
        default: return nullptr;
    }
}

// Every table of the screen reloaded and scrolled to both ends: each cell is
// filled again from what the screen holds now.
void scrollAndRefill(engine::Node* node, engine::Director* director) {
    if (auto* table = dynamic_cast<engine::ui::TableView*>(node)) {
        table->reloadData();
        table->setContentOffset(table->getMinContainerOffset());
        director->stepFrames(1);
        table->setContentOffset(table->getMaxContainerOffset());
        director->stepFrames(1);
    }
    const std::vector<engine::Node*> children(node->getChildren().begin(), node->getChildren().end());
    for (engine::Node* child : children) scrollAndRefill(child, director);
}

void useScreen(engine::Node* screen, engine::Director* director) {
    if (auto* list = dynamic_cast<QMEquipListLayer*>(screen)) {
        list->setOrder(QMEquipListLayer::OrderLevel);
        list->setOrder(QMEquipListLayer::OrderQuality);
    }
    if (auto* menu = dynamic_cast<QMPvePrepareMenu*>(screen)) menu->refreshUI();
    scrollAndRefill(screen, director);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    engine::UserDefault::setInMemory(true);
    fuzzsupport::headlessScene();
    engine::FileUtils::getInstance()->setWritablePath(fuzzsupport::scratchDir().string());
    QMSharedInterface::setServerMode(QMSharedInterface::kServerRelease);
    QMScreenCatalog::install();
    QMDataManager::getInstance()->preLoad();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    engine::Scene* scene = fuzzsupport::headlessScene();
    engine::Director* director = engine::Director::getInstance();
    HeldBackend backend;
    SilentUi ui;
    ui.canShow = (data[1] & 1) == 0;
    HttpTool* http = HttpTool::getInstance();
    http->setBackend(&backend);
    http->setUi(&ui);
    QMServerLogic::getInstance();

    const int chosen = (data[1] >> 1) % kScreens;
    engine::Node* screen = nullptr;
    if (chosen != None) {
        seedPlayer();
        screen = standScreen(chosen);
        if (screen) scene->addChild(screen);
        director->stepFrames(1);
    }

    http->send(static_cast<RequestId>(data[0]), nullptr, true);
    if (!backend.held.empty()) {
        engine::HttpRequest request = std::move(backend.held.front());
        backend.held.clear();
        engine::HttpResponse reply;
        reply.succeeded = true;
        reply.statusCode = 200;
        reply.body.assign(reinterpret_cast<const char*>(data + 2), size - 2);
        request.callback(*engine::HttpClient::getInstance(), reply);
    }
    director->stepFrames(2);
    if (screen && screen->getParent()) {
        director->stepFrames(120);
        useScreen(screen, director);
        screen->removeFromParent();
        director->stepFrames(1);
    }

    QMServerLogic::resetInstance();
    HttpTool::resetInstance();
    PlayerNetData::getInstance()->clear();
    PlayerNetData::getInstance()->m_TimeOffset = 0;
    PvpNetData::getInstance()->clear();
    RankNetData::getInstance()->clear();
    QMGameState::resetInstance();
    fuzzsupport::endInput();
    return 0;
}
