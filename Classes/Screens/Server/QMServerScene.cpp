/*
 * Builds the login scene once in init() and then moves it forward by replies. The announcement
 * request comes first; its reply, or the closing of its dialog, starts login(), and a login reply
 * stores the guid, reveals the start button and may ask for the last used server. The server
 * handlers take their data from the shared player state, not from the reply, so they count on it
 * being filled when they run. selectedServerId_ joins the two halves: preselect() or the picker's
 * event writes it, and the start button passes it on.
 */
#include "Classes/Screens/Server/QMServerScene.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Sdk/SdkManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Screens/Login/QMLoginLayer.h"
#include "Classes/Screens/Server/QMBillboardDialog.h"
#include "Classes/Screens/Server/QMServerLayer.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "message.pb.h"

#include <queue>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// Both names take the account road, where the game itself logs in or registers. login() and
// onChangeAccountBtnPressed() must agree on this test, or the automatic login and the account
// button would take different roads.
bool isOwnChannel(const std::string& channel) {
    return channel == JniFunc::CHANNEL_OWN || channel == JniFunc::CHANNEL_OWN_ALT;
}

// The server observers of the scene, one table for adding and removing.
struct ServerReply {
    int id;
    void (QMServerScene::*handler)(const QMHttpResponse&);
};
// A handler needs only its row here to be added in onEnter() and removed in onExit(). Reply 58 has
// no row, since nothing in this scene reads the zones.
constexpr ServerReply kReplies[] = {
    {73, &QMServerScene::onReqBillboard},
    {1, &QMServerScene::onReqFastRegisterLogin},
    {2, &QMServerScene::onReqNormalRegister},
    {3, &QMServerScene::onReqNormalLogin},
    {72, &QMServerScene::onReqChannelRegisterLogin},
    {4, &QMServerScene::onReqBindAccount},
    {56, &QMServerScene::onReqUserLoginServerInfo},
    {57, &QMServerScene::onReqAllServerList},
    {5, &QMServerScene::onReqEnterServerCallback},
};

// Serves the login replies of different message types, which share only a guid() field. A null
// body gives an empty guid, which onStartGameBtnPressed() later refuses.
template <class Body>
std::string guidOf(const QMHttpResponse& response) {
    const auto* body = response.body<Body>();
    return body ? body->guid() : std::string();
}

} // namespace

QMServerScene* QMServerScene::createScene() { return engine::makeAutoreleased<QMServerScene>(); }

bool QMServerScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    setName("ServerScene");
    root_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!root_) {
        return false;
    }
    addChild(root_);
    LayoutNodes nodes(root_, kLayoutFile);
    auto* selectAccount = nodes.find<engine::ui::Button>("btn_select_account");
    auto* selectServer = nodes.find<engine::ui::Button>("btn_select_server");
    auto* changeAccount = nodes.find<engine::ui::Button>("btn_change_account");
    auto* changeServer = nodes.find<engine::ui::Button>("btn_change_server");
    startButton_ = nodes.find<engine::ui::Button>("btn_start_game");
    // The lookup is checked twice because the next searches run inside two of these buttons: a
    // missing one has to end init() before it is used as a parent.
    if (!nodes.complete()) {
        return false;
    }
    userName_ = nodes.find<engine::ui::Text>("text_user_name", selectAccount);
    serverName_ = nodes.find<engine::ui::Text>("text_server_name", selectServer);
    // Node names count from 1 and the arrays from 0, so state 1 lives at index 0 and state 3 at
    // index 2.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        stateTexts_[i] = nodes.find("text_server_state_" + n, selectServer);
        stateSprites_[i] = nodes.find("sprite_server_state_" + n, selectServer);
    }
    if (!nodes.complete()) {
        return false;
    }
    hideServerStates();

    selectAccount->addClickEventListener([this](engine::Ref*) { onChangeAccountBtnPressed(); });
    changeAccount->addClickEventListener([this](engine::Ref*) { onChangeAccountBtnPressed(); });
    selectServer->addClickEventListener([this](engine::Ref*) { onChangeServerBtnPressed(); });
    changeServer->addClickEventListener([this](engine::Ref*) { onChangeServerBtnPressed(); });
    startButton_->addClickEventListener([this](engine::Ref*) { onStartGameBtnPressed(); });

    userName_->setString(kNotLoggedIn);
    serverName_->setString(kChooseServer);
    // Stays hidden until loggedIn() shows it, so the player cannot press start before a login has
    // been answered.
    startButton_->setVisible(false);

    if (engine::Label* version =
            engine::Label::createWithTTF("版本号:" + JniFunc::getVersion(), "fonts/heiti.ttf", 18)) {
        version->setAnchorPoint(engine::Vec2(0, 0));
        version->setPosition(engine::Vec2(10, 10));
        root_->addChild(version, 10);
    }

    // Goes through the scheduler instead of being sent here, because the observer of reply 73 is
    // registered only in onEnter(). A reply without a listener would leave login() uncalled.
    scheduleOnce(
        [](float) {
            auto body = std::make_unique<pb::ReqBillboardData>();
            body->set_channel(JniFunc::getChannel());
            HttpTool::getInstance()->send(RequestId::ReqBillboard, std::move(body), true);
        },
        0.0f, "billboard");
    return true;
}

void QMServerScene::onEnter() {
    engine::Scene::onEnter();
    ObserverCenter* center = ObserverCenter::getInstance();
    center->addObserver(this, &QMServerScene::onRequestServerSelect, EVENT_SERVER_SELECT);
    for (const ServerReply& reply : kReplies) {
        center->addServerObserver(this, reply.handler, reply.id, 0);
    }
}

// Mirrors onEnter() entry by entry. The center was given `this`, so a registration left behind
// could call a scene that is no longer on stage.
void QMServerScene::onExit() {
    engine::Scene::onExit();
    ObserverCenter* center = ObserverCenter::getInstance();
    center->removeObserver(this, EVENT_SERVER_SELECT);
    for (const ServerReply& reply : kReplies) {
        center->removeServerObserver(this, reply.id);
    }
}

void QMServerScene::onReqBillboard(const QMHttpResponse& response) {
    const auto* reply = response.body<pb::OnReqBillboardData>();
    if (response.rstCode != 0) {
        return;
    }
    if (!reply || reply->announcements_size() == 0) {
        login();
        return;
    }
    // The announcements are copied by value in reply order, so the queue does not depend on the
    // response after this handler returns.
    std::queue<pb::PBAnnouncement> queue;
    for (const pb::PBAnnouncement& a : reply->announcements()) {
        queue.push(a);
    }
    QMBillboardDialog* dialog = QMBillboardDialog::create();
    if (!dialog) {
        login(); // no layout to show them in: the road goes on
        return;
    }
    dialog->setContent(queue);
    // Only root_ is blurred. The dialog is added beside it, as a child of the scene, and so is not
    // part of what it blurs.
    dialog->enableBlur(root_, 2);
    addChild(dialog, 100);
    dialog->open();
    dialog->setAfterCloseCallback([this] { login(); });
}

// On an own channel a stored account logs in with its password, and an empty one registers a guest
// by the device's ids. The SDK channel hands over to the SDK. The two lists are requested on every
// channel without waiting for the login, so reply 57 may land before or after reply 56.
void QMServerScene::login() {
    const std::string channel = JniFunc::getChannel();
    HttpTool* http = HttpTool::getInstance();
    if (isOwnChannel(channel)) {
        QMUserSetting* setting = QMUserSetting::getInstance();
        if (!setting->account.empty()) {
            auto body = std::make_unique<pb::ReqNormalLoginData>();
            body->set_account(setting->account);
            body->set_password(setting->password);
            http->send(RequestId::ReqNormalLogin, std::move(body), true);
        } else {
            auto body = std::make_unique<pb::ReqFastRegisterLoginData>();
            body->set_imei(JniFunc::getImei());
            body->set_imsi(JniFunc::getImsi());
            body->set_channel(channel);
            http->send(RequestId::ReqFastRegisterLogin, std::move(body), true);
        }
    } else if (channel == JniFunc::CHANNEL_ORVO_SDK) {
        SdkManager::getInstance()->login();
    }
    auto all = std::make_unique<pb::ReqAllServerListData>();
    all->set_channel(channel);
    http->send(RequestId::ReqAllServerListInfo, std::move(all), true);
    auto zones = std::make_unique<pb::ReqBigServerListData>();
    zones->set_channel(channel);
    http->send(RequestId::ReqBigServerListInfo, std::move(zones), true);
}

// The common end of the five login handlers. The guid is stored before the request for the last
// server goes out, since that request has no body of its own to carry it.
void QMServerScene::loggedIn(const std::string& guid, const std::string& account, const std::string& password,
                             bool save, const std::string& shownName, bool askServers) {
    PlayerNetData::getInstance()->m_Guid = guid;
    QMUserSetting* setting = QMUserSetting::getInstance();
    setting->setAccount(account);
    setting->setPassword(password);
    if (save) {
        setting->save();
    } else {
        setting->load();
    }
    userName_->setString(shownName);
    startButton_->setVisible(true);
    // Only binding an account passes false. Asking again would bring another reply 56, whose
    // preselect() would replace a server the player has already picked.
    if (askServers) {
        HttpTool::getInstance()->send(RequestId::ReqUserLoginServerInfo, nullptr, true);
    }
}

void QMServerScene::onReqFastRegisterLogin(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    loggedIn(guidOf<pb::OnReqFastRegisterLoginData>(response), "", "", false, kGuestName, true);
}

void QMServerScene::onReqNormalRegister(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    // The reply is read for the guid alone; the account and password come from the request it
    // answers. Without a request body both are empty, and so is the name shown.
    const auto* sent = response.requestBody<pb::ReqNormalRegisterData>();
    const std::string account = sent ? sent->loginaccount() : std::string();
    loggedIn(guidOf<pb::OnReqNormalRegisterData>(response), account, sent ? sent->password() : "", false, account,
             true);
}

void QMServerScene::onReqNormalLogin(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* sent = response.requestBody<pb::ReqNormalLoginData>();
    const std::string account = sent ? sent->account() : std::string();
    loggedIn(guidOf<pb::OnReqNormalLoginData>(response), account, sent ? sent->password() : "", false, account, true);
}

void QMServerScene::onReqChannelRegisterLogin(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    loggedIn(guidOf<pb::OnReqChannelRegistLoginData>(response), "", "", false, kPublisherName, true);
}

void QMServerScene::onReqBindAccount(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* sent = response.requestBody<pb::ReqBindAccountData>();
    const std::string account = sent ? sent->loginaccount() : std::string();
    // Binding differs from the other logins in both flags: it saves the settings, and it leaves
    // the current server selection as it is.
    loggedIn(guidOf<pb::OnReqBindAccountData>(response), account, sent ? sent->password() : "", true, account, false);
}

// showServerState() only turns nodes on, so a caller has to hide the old state first. Going from
// state 1 to 3 without this would leave both visible, and getShownServerState() would still answer
// 1.
void QMServerScene::hideServerStates() {
    for (int i = 0; i < 3; ++i) {
        stateTexts_[i]->setVisible(false);
        stateSprites_[i]->setVisible(false);
    }
}

void QMServerScene::showServerState(int state) {
    // Only states 1 to 3 have a text and a sprite; any other shows none.
    if (state >= 1 && state <= 3) {
        stateTexts_[state - 1]->setVisible(true);
        stateSprites_[state - 1]->setVisible(true);
    }
}

void QMServerScene::showServer(const pb::PBServerList& server) {
    serverName_->setString(server.servername());
    showServerState(server.serverstate());
}

// Reads the state back from the labels, so no separate field can drift from the display. The texts
// are enough, as each is switched together with its sprite.
int QMServerScene::getShownServerState() const {
    for (int i = 0; i < 3; ++i) {
        if (stateTexts_[i]->isVisible()) return i + 1;
    }
    return 0;
}

// The flag lets a list that arrives later select again. This handler does not look at
// playerChose_, so a login with another account replaces an earlier pick.
void QMServerScene::onReqUserLoginServerInfo(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    lastLoginKnown_ = true;
    preselect();
}

// If 57 comes first it stops here, and reply 56 then selects with the list in place. If 56 comes
// first, this second pass supplies the name and state that the list was missing.
void QMServerScene::onReqAllServerList(const QMHttpResponse& response) {
    // The two replies travel side by side: a list that lands after reply 56
    // preselects again, unless the player has picked a server meanwhile.
    if (response.rstCode != 0 || !lastLoginKnown_ || playerChose_) return;
    preselect();
}

// The last used id is taken even when the list does not hold it. With id 7 and an empty list, 7 is
// selected and the name label keeps its old text until reply 57 runs this again.
void QMServerScene::preselect() {
    PlayerNetData* player = PlayerNetData::getInstance();
    selectedServerId_ = player->m_LastLoginServerId;
    hideServerStates();
    if (selectedServerId_ != 0) {
        const pb::PBServerList* last = nullptr;
        for (const pb::PBServerList& server : player->m_AllServers) {
            if (server.serverid() == selectedServerId_) {
                serverName_->setString(server.servername());
                last = &server;
            }
        }
        if (last && last->serverstate() > 0) {
            showServerState(last->serverstate());
        }
        return;
    }
    // Without a last server the search runs from the end of the list and takes the first entry in
    // state 1 or 2. For states 1, 2, 3 in list order it skips the third and picks the second. If
    // none fits, the id stays 0 and start shows the toast.
    for (auto it = player->m_AllServers.rbegin(); it != player->m_AllServers.rend(); ++it) {
        if (it->serverstate() == 1 || it->serverstate() == 2) {
            selectedServerId_ = it->serverid();
            showServer(*it);
            return;
        }
    }
    serverName_->setString(kChooseServer);
}

// The payload points to an int that is read during the call, so the sender need not keep it
// longer. Setting playerChose_ keeps a late server list from undoing the pick. An id missing from
// the list is still selected, but the name label does not change.
void QMServerScene::onRequestServerSelect(int, void* payload) {
    if (!payload) return;
    playerChose_ = true;
    selectedServerId_ = *static_cast<int*>(payload);
    hideServerStates();
    for (const pb::PBServerList& server : PlayerNetData::getInstance()->m_AllServers) {
        if (server.serverid() == selectedServerId_) {
            showServer(server);
            break;
        }
    }
}

void QMServerScene::onChangeAccountBtnPressed() {
    const std::string channel = JniFunc::getChannel();
    if (isOwnChannel(channel)) {
        QMLoginLayer* layer = QMLoginLayer::create(2);
        if (!layer) return;
        loginLayer_ = layer;
        addChild(layer, 100);
        layer->open();
    } else if (channel == JniFunc::CHANNEL_ORVO_SDK) {
        SdkManager::getInstance()->login();
    }
}

void QMServerScene::onChangeServerBtnPressed() {
    QMServerLayer* layer = QMServerLayer::create();
    if (!layer) return;
    // The RefPtr holds the picker after it has removed itself from the scene, so getServerLayer()
    // stays valid until the next one is opened.
    serverLayer_ = layer;
    addChild(layer, 100);
    layer->open();
}

// An id of 0 means nothing is selected and is told to the player; a negative id or an empty guid
// ends the tap silently.
void QMServerScene::onStartGameBtnPressed() {
    if (selectedServerId_ == 0) {
        QMSharedInterface::getInstance()->addToast(kNoServerToast);
        return;
    }
    PlayerNetData* player = PlayerNetData::getInstance();
    if (player->m_Guid.empty() || selectedServerId_ < 1) {
        return;
    }
    // The id has to be in the player state before the request is sent, because the request is
    // given no body. The data tables are also loaded ahead of it.
    player->m_ServerId = selectedServerId_;
    QMDataManager::getInstance()->preLoad();
    HttpTool::getInstance()->send(RequestId::ReqEnterServer, nullptr, true);
}

// Loading starts only on result code 0. After a refusal the scene stays as it is, and the player
// can choose another server or press start again.
void QMServerScene::onReqEnterServerCallback(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    QMUIManager::getInstance()->EnterLoading();
}
