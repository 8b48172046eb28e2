// The login and server-selection scene with canned replies: the login road by
// channel and remembered account, what each login reply leaves behind, the
// server preselection of reply 56, and the start button.

#include "support/ScreenTestKit.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Screens/Loading/QMLoadingScene.h"
#include "Classes/Screens/Login/QMLoginLayer.h"
#include "Classes/Screens/Server/QMBillboardDialog.h"
#include "Classes/Screens/Server/QMServerLayer.h"
#include "Classes/Screens/Server/QMServerScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using screentest::ScreenTest;
namespace pb = VevovOveDede::HttpMessage;

// Drives the login and server-selection scene by answering its requests by hand and reading back
// what it posts, shows and stores. open() puts up a new scene and answers its billboard request,
// after which the scene posts its login and list requests; the reply helpers then feed it a guest
// login, a server list or the last server used. Server choices also arrive as EVENT_SERVER_SELECT.
// The recorded posts, the host values and the user settings outlive a single scene, so tests that
// open several scenes reset them or compare counts before and after.
pb::PBServerList server(int id, const std::string& name, int state, int zone = 1) {
    pb::PBServerList s;
    s.set_serverid(id);
    s.set_servername(name);
    s.set_serverstate(state);
    s.set_bigserverid(zone);
    return s;
}

class ServerSceneTest : public ScreenTest {
protected:
    // With the default empty billboard nothing has to be closed, so the login road starts as soon
    // as this reply lands. With announcements it waits until they are closed.
    QMServerScene* open(const pb::OnReqBillboardData& billboard = {}) {
        QMServerScene* scene = show(QMServerScene::createScene());
        frames(1);
        answer(RequestId::ReqBillboard, 0, &billboard);
        return scene;
    }
    // The ids posted since the billboard, in order.
    std::vector<int> roadAfterBillboard() const {
        // The search stops at the first billboard request on record. A test that opens several
        // scenes must clear the posts in between, or the requests of earlier scenes count as part
        // of the road. Without any billboard request all ids are returned.
        std::vector<int> ids = backend.postedIds();
        const auto at = std::find(ids.begin(), ids.end(), static_cast<int>(RequestId::ReqBillboard));
        return at == ids.end() ? ids : std::vector<int>(at + 1, ids.end());
    }
    void replyServers(std::initializer_list<pb::PBServerList> servers) {
        // A post whose callback is empty has already been answered, so a new request is sent to
        // carry this reply. The list must have been requested at least once before, as open()
        // brings about when there are no announcements.
        if (!backend.posts[static_cast<size_t>(lastPost(RequestId::ReqAllServerListInfo))].callback) {
            http()->send(RequestId::ReqAllServerListInfo, nullptr, true);
        }
        pb::OnReqAllServerListData body;
        for (const auto& s : servers) *body.add_list() = s;
        answer(RequestId::ReqAllServerListInfo, 0, &body);
    }
    void replyLastLogin(int last) {
        // Unlike the server list, this request may not have been posted yet, which lastPost
        // reports as a negative index. That is tested first, before the index is used to look up
        // the callback.
        if (lastPost(RequestId::ReqUserLoginServerInfo) < 0 ||
            !backend.posts[static_cast<size_t>(lastPost(RequestId::ReqUserLoginServerInfo))].callback) {
            http()->send(RequestId::ReqUserLoginServerInfo, nullptr, true);
        }
        pb::OnReqUserLoginServerData body;
        body.set_lastloginserver(last);
        answer(RequestId::ReqUserLoginServerInfo, 0, &body);
    }
    // Answers a fast-register request that must already be waiting, so it suits a channel on which
    // open() posts request 1, as the default one does.
    void guestLogin(QMServerScene*) {
        pb::OnReqFastRegisterLoginData body;
        body.set_guid("guid-guest");
        answer(RequestId::ReqFastRegisterLogin, 0, &body);
    }
};

// The road is the list of ids posted after the billboard. Requests 57 and 58 go out on every
// channel; what differs is whether 1 or 3 comes before them, or the publisher's login is called,
// or neither happens.
TEST_F(ServerSceneTest, TheChannelAndTheRememberedAccountChooseTheLoginRoad) {
    const struct {
        const char* channel;
        const char* remembered;
        std::vector<int> road;
        int publisherLogins;
    } cases[] = {
        {"10000000", "", {1, 57, 58}, 0},
        {"41040663", "alice01", {3, 57, 58}, 0},
        {"20000001", "", {57, 58}, 1},
        {"30000000", "alice01", {57, 58}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // The posts are cleared because roadAfterBillboard starts from the first billboard request
        // it finds.
        backend.posts.clear();
        host.channel = c.channel;
        host.logins = 0;
        QMUserSetting::getInstance()->account = c.remembered;
        // The password is set in every case, also where no account is remembered; the first case
        // still takes the guest road with request 1.
        QMUserSetting::getInstance()->password = "secret1";
        QMServerScene* scene = open();
        EXPECT_EQ(roadAfterBillboard(), c.road);
        EXPECT_EQ(host.logins, c.publisherLogins);
        // No login has been answered yet, so the start button must still be hidden.
        EXPECT_FALSE(scene->getStartButton()->isVisible());
        EXPECT_EQ(sentBody<pb::ReqAllServerListData>(RequestId::ReqAllServerListInfo)->channel(), c.channel);
        // The first id on the road tells which login body was sent. The last two cases begin with
        // 57 and have no login body to check.
        if (c.road.front() == 3) {
            const auto sent = sentBody<pb::ReqNormalLoginData>(RequestId::ReqNormalLogin);
            EXPECT_EQ(sent->account(), "alice01");
            EXPECT_EQ(sent->password(), "secret1");
        } else if (c.road.front() == 1) {
            const auto sent = sentBody<pb::ReqFastRegisterLoginData>(RequestId::ReqFastRegisterLogin);
            EXPECT_EQ(sent->imei(), "imei-1");
            EXPECT_EQ(sent->channel(), c.channel);
        }
    }
}

TEST_F(ServerSceneTest, AnnouncementsComeFirstAndTheLoginWaitsForTheLastToClose) {
    pb::OnReqBillboardData billboard;
    for (int i = 1; i <= 3; ++i) {
        pb::PBAnnouncement& a = *billboard.add_announcements();
        a.set_title("公告" + std::to_string(i));
        a.set_content("内容");
    }
    open(billboard);
    QMBillboardDialog* dialog = nullptr;
    // The scene opens the dialog itself, so it has to be looked up among the children of the
    // running scene.
    for (engine::Node* child : running()->getChildren()) {
        if (auto* d = dynamic_cast<QMBillboardDialog*>(child)) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    seconds(0.5f);
    // With three announcements, press 1 brings up the second and press 2 the third. The road must
    // stay empty after both.
    for (int press = 1; press <= 2; ++press) {
        dialog->onBtnCloseCallback(nullptr);
        seconds(0.5f);
        EXPECT_TRUE(roadAfterBillboard().empty()) << "still showing announcement " << press + 1;
    }
    // The third press finds nothing left to show and closes the dialog, and only then do the login
    // and list requests go out.
    dialog->onBtnCloseCallback(nullptr);
    seconds(0.5f);
    EXPECT_EQ(roadAfterBillboard(), (std::vector<int>{1, 57, 58}));
}

// Replies 1 and 72 belong to logins without an account of their own: they leave the stored account
// empty and show a fixed name. Reply 4 binds an account and is the one case that must not ask for
// the user's servers again.
TEST_F(ServerSceneTest, EachLoginReplyStoresTheGuidAndRemembersItsAccount) {
    const struct {
        int id;
        std::string account;
        std::string shown;
        bool asksServers;
    } cases[] = {
        {1, "", "游客登录", true},  {2, "newbie01", "newbie01", true},  {3, "alice01", "alice01", true},
        {72, "", "Orvo玩家", true}, {4, "bound001", "bound001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QMServerScene* scene = open();
        // A stale account is stored first, so that an empty one afterwards proves the reply
        // cleared it rather than left it alone.
        QMUserSetting::getInstance()->setAccount("before");
        // The request the reply answers carries the account and password.
        std::unique_ptr<google::protobuf::Message> sent;
        // The account field is called loginaccount in requests 2 and 4 but account in 3, so each
        // body is built separately. For 1 and 72 the request stays without a body.
        if (c.id == 2) {
            auto b = std::make_unique<pb::ReqNormalRegisterData>();
            b->set_loginaccount(c.account);
            b->set_password("pass01");
            sent = std::move(b);
        } else if (c.id == 3) {
            auto b = std::make_unique<pb::ReqNormalLoginData>();
            b->set_account(c.account);
            b->set_password("pass01");
            sent = std::move(b);
        } else if (c.id == 4) {
            auto b = std::make_unique<pb::ReqBindAccountData>();
            b->set_loginaccount(c.account);
            b->set_password("pass01");
            sent = std::move(b);
        }
        http()->send(static_cast<RequestId>(c.id), std::move(sent), true);
        // Posts pile up over the cases, and this count is taken after the login request went out.
        // The difference checked at the end is therefore due to the reply alone.
        const int before56 = postCount(RequestId::ReqUserLoginServerInfo);
        // Every login reply is {guid}, each in its own message class.
        const std::string guid = "guid-" + std::to_string(c.id);
        std::unique_ptr<google::protobuf::Message> reply;
        switch (c.id) {
            case 1: reply = std::make_unique<pb::OnReqFastRegisterLoginData>(); break;
            case 2: reply = std::make_unique<pb::OnReqNormalRegisterData>(); break;
            case 3: reply = std::make_unique<pb::OnReqNormalLoginData>(); break;
            case 4: reply = std::make_unique<pb::OnReqBindAccountData>(); break;
            default: reply = std::make_unique<pb::OnReqChannelRegistLoginData>(); break;
        }
        // The message classes share no setter for guid through their common base, so the field is
        // set by name through reflection.
        reply->GetReflection()->SetString(reply.get(), reply->GetDescriptor()->FindFieldByName("guid"), guid);
        answer(c.id, 0, reply.get());

        EXPECT_EQ(PlayerNetData::getInstance()->m_Guid, guid);
        EXPECT_EQ(QMUserSetting::getInstance()->account, c.account);
        // The password stored is the one from the request that was answered, and it is empty
        // wherever the account is.
        EXPECT_EQ(QMUserSetting::getInstance()->password, c.account.empty() ? "" : "pass01");
        EXPECT_EQ(scene->getUserNameText()->getString(), c.shown);
        EXPECT_TRUE(scene->getStartButton()->isVisible());
        EXPECT_EQ(postCount(RequestId::ReqUserLoginServerInfo) - before56, c.asksServers ? 1 : 0);
    }
}

// The cases run on one scene and build on each other. A last server of 0 means that none was used,
// and a shown state of 0 means that no state is displayed.
TEST_F(ServerSceneTest, ReplyFiftySixPreselectsAServerAndTheListPicksAnother) {
    QMServerScene* scene = open();
    guestLogin(scene);
    // With no last server, the search from the end passes 4 (state 4) and 3 (state 3) and stops at
    // 2 (state 2), although server 1 would also do.
    replyServers({server(1, "一服", 1), server(2, "二服", 2), server(3, "三服", 3), server(4, "四服", 4)});

    const struct {
        const char* name;
        int last;
        int selected;
        std::string shown;
        int state;
    } cases[] = {
        {"the last server used", 2, 2, "二服", 2},
        {"a state above 3 shows no state", 4, 4, "四服", 0},
        {"none used: the last open one from the end", 0, 2, "二服", 2},
        {"a server not in the list leaves the name", 9, 9, "二服", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first call may use a request that is still waiting; the later ones send a new one,
        // since each answer uses up its request.
        replyLastLogin(c.last);
        EXPECT_EQ(scene->getSelectedServerId(), c.selected);
        // For id 9 the id is taken over, but the name still reads 二服 from the case before, because
        // the list has no entry to replace it with. Changing the order of the cases would change
        // this expectation.
        EXPECT_EQ(scene->getServerNameText()->getString(), c.shown);
        EXPECT_EQ(scene->getShownServerState(), c.state);
    }

    int chosen = 3;
    // This stands in for a tap in the server list: the scene gets a pointer to the id and takes
    // name and state from its own list. State 3 is never preselected, yet it can be chosen by
    // hand.
    ObserverCenter::getInstance()->notify(EVENT_SERVER_SELECT, &chosen);
    EXPECT_EQ(scene->getSelectedServerId(), 3);
    EXPECT_EQ(scene->getServerNameText()->getString(), "三服");
    EXPECT_EQ(scene->getShownServerState(), 3);

    replyServers({server(5, "五服", 3), server(6, "六服", 1)});
    replyLastLogin(0);
    EXPECT_EQ(scene->getSelectedServerId(), 6) << "from the end: the first with state 1 or 2";
    // The only server has state 3, so the search finds nothing and the prompt to choose a server
    // replaces the earlier name.
    replyServers({server(7, "七服", 3)});
    replyLastLogin(0);
    EXPECT_EQ(scene->getServerNameText()->getString(), "请选择服务器");
}

TEST_F(ServerSceneTest, AServerListThatLandsAfterReplyFiftySixStillPreselects) {
    QMServerScene* scene = open();
    guestLogin(scene);
    // The list request from open() is still unanswered here, and replyServers below answers that
    // same one.
    replyLastLogin(0); // before the list: nothing to pick from yet
    EXPECT_EQ(scene->getSelectedServerId(), 0);
    replyServers({server(1, "一服", 1), server(2, "二服", 3)});
    // Server 2 has state 3 and is passed over, so the search from the end settles on server 1.
    EXPECT_EQ(scene->getSelectedServerId(), 1);
    EXPECT_EQ(scene->getServerNameText()->getString(), "一服");
}

TEST_F(ServerSceneTest, StartNeedsAServerAndALoginThenEntersAndOpensTheLoadingScene) {
    QMServerScene* scene = open();
    // Neither a server nor a login is there yet. The missing server is the one reported.
    scene->onStartGameBtnPressed();
    EXPECT_EQ(toasts(), (std::vector<std::string>{"未选择服务器。"}));
    int chosen = 2;
    // The id is accepted although no server list has arrived. It leaves the login as the only
    // thing missing for the next press.
    ObserverCenter::getInstance()->notify(EVENT_SERVER_SELECT, &chosen);
    scene->onStartGameBtnPressed();
    EXPECT_EQ(postCount(RequestId::ReqEnterServer), 0) << "not logged in: nothing";

    guestLogin(scene);
    ASSERT_TRUE(tap("btn_start_game"));
    // The chosen id is stored when the button is pressed, before the server has answered the entry
    // request.
    EXPECT_EQ(PlayerNetData::getInstance()->m_ServerId, 2);
    ASSERT_EQ(postCount(RequestId::ReqEnterServer), 1);
    answer(RequestId::ReqEnterServer, 1001);
    frames(1);
    EXPECT_EQ(running(), scene) << "a refused entry stays";
    // The refused request has been used up, so the test posts another one itself. The scene thus
    // changes because of the reply with code 0, not because of a press.
    http()->send(RequestId::ReqEnterServer, nullptr, true);
    answer(RequestId::ReqEnterServer, 0);
    frames(1);
    EXPECT_NE(dynamic_cast<QMLoadingScene*>(running()), nullptr);
}

// Each pair of channel and button gets a new scene, so a login layer opened by one button cannot
// satisfy the check for the other.
TEST_F(ServerSceneTest, BothAccountButtonsOpenTheChannelsOwnLoginAndBothServerButtonsTheList) {
    const struct {
        const char* channel;
        bool ownDialog;
        int publisherLogins;
    } cases[] = {
        {"10000000", true, 0},
        {"41040663", true, 0},
        {"20000001", false, 1},
        {"30000000", false, 0},
    };
    for (const auto& c : cases) {
        for (const char* button : {"btn_change_account", "btn_select_account"}) {
            SCOPED_TRACE(std::string(c.channel) + " " + button);
            host.channel = c.channel;
            QMServerScene* scene = open();
            // The counter is reset after open(), because on channel 20000001 opening the scene
            // already calls the publisher's login once. Only calls caused by the tap may count.
            host.logins = 0;
            seconds(0.5f);
            ASSERT_TRUE(tap(button));
            frames(30);
            QMLoginLayer* login = scene->getLoginLayer();
            // On the last two channels the layer must stay null: one goes to the publisher's login
            // instead, the other does nothing at all.
            EXPECT_EQ(login != nullptr, c.ownDialog);
            if (login) {
                EXPECT_EQ(login->getParent(), scene);
                EXPECT_EQ(login->getMode(), QMLoginLayer::kAccountSubmit);
                EXPECT_TRUE(login->isOpen());
            }
            EXPECT_EQ(host.logins, c.publisherLogins);
        }
    }
    // The channel is still 30000000 from the loop above, where open() starts no login. The server
    // list therefore has to open for a user who is not logged in, and before any list has arrived.
    for (const char* button : {"btn_change_server", "btn_select_server"}) {
        SCOPED_TRACE(button);
        QMServerScene* scene = open();
        seconds(0.5f);
        ASSERT_TRUE(tap(button));
        frames(30);
        ASSERT_NE(scene->getServerLayer(), nullptr);
        EXPECT_EQ(scene->getServerLayer()->getParent(), scene);
        EXPECT_TRUE(scene->getServerLayer()->isOpen());
    }
}

} // namespace
