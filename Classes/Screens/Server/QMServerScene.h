#pragma once
// The login and server-selection scene: announcements (request 73), the login
// road that the host's channel selects, the server lists (57, 58), the server
// the player last used (56), the account and server pickers, and on start the
// static data tables and the entry into the chosen server (5). The loading
// scene follows once the server accepts. The game restart comes back here.
//
// Main thread only.

#include "engine/scene/Scene.h"

#include <array>
#include <string>

namespace engine {
class Sprite;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine
namespace VevovOveDede::HttpMessage {
class PBServerList;
}
class QMHttpResponse;
class QMLoginLayer;
class QMServerLayer;

class QMServerScene : public engine::Scene {
public:
    static constexpr const char* kLayoutFile = "ui/ServerMainScene.csb";
    static constexpr const char* kNotLoggedIn = "未登录";
    static constexpr const char* kChooseServer = "请选择服务器";
    static constexpr const char* kGuestName = "游客登录";
    static constexpr const char* kPublisherName = "Orvo玩家";
    static constexpr const char* kNoServerToast = "未选择服务器。";

    static QMServerScene* createScene();
    static QMServerScene* create() { return createScene(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The channel road; also run when the last announcement closes.
    void login();

    void onChangeAccountBtnPressed();
    void onChangeServerBtnPressed();
    void onStartGameBtnPressed();

    void onReqBillboard(const QMHttpResponse& response);
    void onReqFastRegisterLogin(const QMHttpResponse& response);
    void onReqNormalRegister(const QMHttpResponse& response);
    void onReqNormalLogin(const QMHttpResponse& response);
    void onReqChannelRegisterLogin(const QMHttpResponse& response);
    void onReqBindAccount(const QMHttpResponse& response);
    void onReqUserLoginServerInfo(const QMHttpResponse& response);
    void onReqAllServerList(const QMHttpResponse& response);
    void onReqEnterServerCallback(const QMHttpResponse& response);
    void onRequestServerSelect(int eventId, void* payload);

    int getSelectedServerId() const { return selectedServerId_; }
    engine::Node* getLayoutRoot() const { return root_; }
    engine::ui::Text* getUserNameText() const { return userName_; }
    engine::ui::Text* getServerNameText() const { return serverName_; }
    engine::ui::Button* getStartButton() const { return startButton_; }
    // The state index shown (1 to 3), or 0 when no state node is visible.
    int getShownServerState() const;
    QMLoginLayer* getLoginLayer() const { return loginLayer_.get(); }
    QMServerLayer* getServerLayer() const { return serverLayer_.get(); }

private:
    // Stores the guid of a login reply and remembers the account (empty for
    // a guest or the publisher); `save` keeps the current toggles for it.
    void loggedIn(const std::string& guid, const std::string& account, const std::string& password, bool save,
                  const std::string& shownName, bool askServers);
    // The selection of reply 56: the last server used, else the last open one.
    void preselect();
    void hideServerStates();
    void showServer(const VevovOveDede::HttpMessage::PBServerList& server);
    void showServerState(int state);

    engine::Node* root_ = nullptr;
    engine::ui::Text* userName_ = nullptr;
    engine::ui::Text* serverName_ = nullptr;
    std::array<engine::Node*, 3> stateTexts_{};
    std::array<engine::Node*, 3> stateSprites_{};
    engine::ui::Button* startButton_ = nullptr;
    // The last dialogs opened; they remove themselves from the scene.
    engine::RefPtr<QMLoginLayer> loginLayer_;
    engine::RefPtr<QMServerLayer> serverLayer_;
    int selectedServerId_ = 0;
    bool lastLoginKnown_ = false; // reply 56 has come
    bool playerChose_ = false; // a server was picked in the list
};
