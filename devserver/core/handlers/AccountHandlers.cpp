/*
 * Serves the requests around logging in: registering, signing in, binding a guest account, listing
 * servers, entering one, and a few profile changes. The registration and login handlers answer
 * with an account guid, which later requests carry in their envelope; enterServer turns that guid
 * and a server id into a player row and a fresh cookie. Handlers report errors through ctx.fail
 * and return, and the account helpers do the same, so an empty guid or a false result means the
 * failure is already set. registerAll ties each handler to its request id and access level.
 */
#include "devserver/core/handlers/AccountHandlers.h"

#include <algorithm>

#include "Classes/Proto/GameEnums.h"
#include "devserver/core/NewPlayerFactory.h"
#include "devserver/core/PasswordHasher.h"
#include "devserver/core/QuestProgress.h"
#include "devserver/core/SecureToken.h"
#include "engine/base/Log.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;
namespace RC = ResultCode;

namespace {

struct ServerInfo {
    int id;
    const char* name;
    int state;
    int zone;
};
// The zone of each row has to match the big server id that bigServers sends.
constexpr ServerInfo kServers[] = {{1, "开发服1", 1, 1}, {2, "开发服2", 2, 1}};
constexpr const char* kZoneName = "开发区";
constexpr const char* kPublisherChannel = "20000001";

bool isAccountName(const std::string& s) {
    return s.size() >= 6 && s.size() <= 12 &&
        std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}
bool isPassword(const std::string& s) {
    // Accepts printable ASCII without the space; the length counts bytes.
    return s.size() >= 6 && s.size() <= 16 &&
        std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 127; });
}
bool isPhone(const std::string& s) {
    return s.size() == 11 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Account name, password and phone as the registration dialogs require them; false (request failed) otherwise.
bool wellFormed(RequestContext& ctx, const std::string& account, const std::string& password,
                const std::string& phone) {
    if (isAccountName(account) && isPassword(password) && isPhone(phone)) return true;
    ctx.fail(RC::kBadAccountInput, "账号、密码或手机号格式不正确。");
    return false;
}

// Points into the static table, or is null for an unknown id, so it also serves as the existence
// test.
const ServerInfo* server(int id) {
    for (const auto& s : kServers) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

// A new account with a fresh guid; empty when the login name is taken.
std::string createAccount(RequestContext& ctx, const std::string& login, const std::string& password,
                          const std::string& phone, const std::string& channel, const std::string& channelAccount,
                          const std::string& imei) {
    const std::string guid = SecureToken::hex(16);
    // Guest and channel accounts come without a password and store an empty hash; normalRegister
    // can't get here with an empty one, because wellFormed has refused it.
    const std::string hash =
        password.empty() ? "" : PasswordHasher::hash(password, ctx.world.options.passwordIterations);
    // Checked before anything is stored, so a failed random draw or hash leaves no half-made
    // account.
    if (guid.empty() || (!password.empty() && hash.empty())) {
        ctx.fail(RC::kServerBusy, "服务器繁忙，");
        return {};
    }
    // Whatever makes the store refuse, the player is told that the account exists.
    if (!ctx.world.store.createAccount(guid, login, hash, phone, channel, channelAccount, imei, ctx.world.now)) {
        ctx.fail(RC::kAccountExists, "账号已存在。");
        return {};
    }
    return guid;
}

void getServerIp(RequestContext& ctx) {
    // The body's fields are not used, but the call still refuses a request whose body is missing
    // or of another type.
    if (!ctx.body<pb::ReqGetServerIPData>()) return;
    auto& r = ctx.reply<pb::OnReqGetServerIPData>();
    r.set_ip(ctx.world.publicHost);
    r.set_port(ctx.world.port);
}

void staticInfo(RequestContext& ctx) {
    auto& r = ctx.reply<pb::OnReqUserStaticData>();
    r.set_downloadurl(ctx.world.archiveUrl);
    for (const auto& e : ctx.world.manifest) {
        pb::PBResumeList& item = *r.add_list();
        item.set_filename(e.name);
        item.set_fileinfo(e.md5);
    }
    // The archive's name and password travel in the same list as the manifest files, as two more
    // name and value pairs after them.
    pb::PBResumeList& package = *r.add_list();
    package.set_filename("ZipPackage");
    package.set_fileinfo("sd.zip");
    pb::PBResumeList& password = *r.add_list();
    password.set_filename("ZipPassword");
    password.set_fileinfo(ctx.world.archivePassword);
}

void billboard(RequestContext& ctx) {
    if (!ctx.body<pb::ReqBillboardData>()) return;
    auto& r = ctx.reply<pb::OnReqBillboardData>();
    for (const auto& [title, content] : ctx.world.options.announcements) {
        pb::PBAnnouncement& a = *r.add_announcements();
        a.set_title(title);
        a.set_content(content);
    }
}

void fastRegister(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqFastRegisterLoginData>();
    if (!body) return;
    // A device registers once: the same device id finds its guest account again.
    std::string guid;
    // An empty device id is never matched, so devices that send none are not handed one another's
    // guest account.
    if (auto known = ctx.world.store.accountByChannel("guest", body->imei()); known && !body->imei().empty()) {
        guid = known->guid;
    } else {
        guid = createAccount(ctx, "", "", "", "guest", body->imei(), body->imei());
    }
    // When guid is empty, createAccount has already failed the request with its own code.
    if (!guid.empty()) ctx.reply<pb::OnReqFastRegisterLoginData>().set_guid(guid);
}

void normalRegister(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqNormalRegisterData>();
    if (!body) return;
    if (!wellFormed(ctx, body->loginaccount(), body->password(), body->telephonenum())) return;
    const std::string guid = createAccount(ctx, body->loginaccount(), body->password(), body->telephonenum(),
                                           body->channel(), "", body->imei());
    if (!guid.empty()) ctx.reply<pb::OnReqNormalRegisterData>().set_guid(guid);
}

void normalLogin(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqNormalLoginData>();
    if (!body) return;
    auto account = ctx.world.store.accountByLogin(body->account());
    // The same answer for an unknown name and a wrong password.
    if (!account || !PasswordHasher::verify(body->password(), account->passwordHash)) {
        ctx.fail(RC::kWrongLogin, "账号或密码错误。");
        return;
    }
    ctx.reply<pb::OnReqNormalLoginData>().set_guid(account->guid);
}

void bindAccount(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqBindAccountData>();
    if (!body) return;
    if (!wellFormed(ctx, body->loginaccount(), body->password(), body->telephonenum())) return;
    auto account = ctx.world.store.accountByGuid(ctx.request.guid());
    // Tested before the costly hash and apart from the failures below, so that a taken name gets
    // its own error code.
    if (ctx.world.store.accountByLogin(body->loginaccount())) {
        ctx.fail(RC::kAccountExists, "账号已存在。");
        return;
    }
    const std::string hash = PasswordHasher::hash(body->password(), ctx.world.options.passwordIterations);
    // An unknown guid, a failed hash and a refusal by the store all end in the same answer.
    if (!account || hash.empty() ||
        !ctx.world.store.bindAccount(account->id, body->loginaccount(), hash, body->telephonenum())) {
        ctx.fail(RC::kNotAllowed, "该账号已绑定。");
        return;
    }
    // The guid is the one the account had before, so binding adds a login name without changing
    // the account's identity.
    ctx.reply<pb::OnReqBindAccountData>().set_guid(account->guid);
}

void channelLogin(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqChannelRegistLoginData>();
    if (!body) return;
    auto& store = ctx.world.store;
    // Only a publisher account whose sid the server verified just before may log in this way.
    if (body->accountid().empty() ||
        !store.takeVerification(body->accountid(), ctx.world.now, ctx.world.options.verifyWindowSeconds)) {
        ctx.fail(RC::kSessionInvalid, "渠道登录验证失败，请重新登录。");
        return;
    }
    std::string guid;
    // The verification comes from PublisherService::verifySid, which records it under the same
    // account id. The first login creates the game account and later ones find it by channel and
    // id.
    if (auto known = store.accountByChannel(kPublisherChannel, body->accountid())) {
        guid = known->guid;
    } else {
        guid = createAccount(ctx, "", "", "", kPublisherChannel, body->accountid(), body->imei());
    }
    if (!guid.empty()) ctx.reply<pb::OnReqChannelRegistLoginData>().set_guid(guid);
}

void loginServerInfo(RequestContext& ctx) {
    auto account = ctx.world.store.accountByGuid(ctx.request.guid());
    auto& r = ctx.reply<pb::OnReqUserLoginServerData>();
    std::vector<int> serverIds;
    // serverIds is filled in parallel with the players: entry i is the server of player i.
    const auto players = ctx.world.store.playersOfAccount(account->id, &serverIds);
    for (size_t i = 0; i < players.size(); ++i) {
        const ServerInfo* s = server(serverIds[i]);
        // A player on a server that is not in kServers is left out of the list.
        if (!s) continue;
        pb::PBUserLoginServer& e = *r.add_list();
        e.set_serverid(s->id);
        e.set_username(players[i].nick);
        e.set_userlevel(players[i].level);
        e.set_userviplevel(players[i].vip);
        e.set_servername(s->name);
        e.set_serverstate(s->state);
    }
    // The client gets 0 when the stored server is not in the table, as for an account whose last
    // server has been removed.
    r.set_lastloginserver(server(account->lastServer) ? account->lastServer : 0);
}

void allServers(RequestContext& ctx) {
    if (!ctx.body<pb::ReqAllServerListData>()) return;
    auto& r = ctx.reply<pb::OnReqAllServerListData>();
    for (const auto& s : kServers) {
        pb::PBServerList& e = *r.add_list();
        e.set_serverid(s.id);
        e.set_bigserverid(s.zone);
        e.set_servername(s.name);
        e.set_serverstate(s.state);
        e.set_serverzoneid("S" + std::to_string(s.id));
    }
}

void bigServers(RequestContext& ctx) {
    if (!ctx.body<pb::ReqBigServerListData>()) return;
    pb::PBBigServerList& e = *ctx.reply<pb::OnReqBigServerListData>().add_list();
    // This is the zone that the rows of kServers carry, so the two lists fit together.
    e.set_bigserverid(1);
    e.set_bigservername(kZoneName);
}

void enterServer(RequestContext& ctx) {
    auto& store = ctx.world.store;
    const int serverId = ctx.request.serverid();
    if (!server(serverId)) {
        ctx.fail(RC::kUnknownServer, "服务器不存在。");
        return;
    }
    auto account = store.accountByGuid(ctx.request.guid());
    auto row = store.player(account->id, serverId);
    PlayerState state;
    if (row) {
        if (!store.loadState(row->userId, state)) {
            ctx.fail(RC::kServerBusy, "服务器繁忙，");
            return;
        }
    } else {
        // The row is created with an empty state first because the session needs a row and the
        // default nickname contains the new user id. The real state is only written by saveState
        // below.
        PlayerState empty;
        const int userId = store.createPlayer(account->id, serverId, empty, -1);
        row = userId ? store.playerById(userId) : std::nullopt;
        if (!row) {
            ctx.fail(RC::kServerBusy, "服务器繁忙，");
            return;
        }
        PlayerSession session(*row, ctx.data(), ctx.world.rng, ctx.world.now);
        NewPlayerFactory::create(session, "玩家" + std::to_string(userId));
        state = session.state;
        store.setDailyDay(userId, PlayerSession::dayOf(ctx.world.now));
    }
    {
        // Entering the server is the deed of the login quests.
        PlayerSession session(*row, ctx.data(), ctx.world.rng, ctx.world.now);
        // Quest code works on a session, so the state is moved in, advanced and moved back out.
        // The empty deed matches the kOneDeed quests whose args are empty.
        session.state = std::move(state);
        QuestProgress::done(session, {});
        state = std::move(session.state);
    }
    state.base.set_logintime(static_cast<int32_t>(ctx.world.now));
    // The temporary sessions are gone, and with them their notes of what was touched, so every
    // part is saved.
    const std::vector<int> all(PlayerState::kParts.begin(), PlayerState::kParts.end());
    const std::string cookie = SecureToken::hex(16);
    // The order counts: the state is saved before the cookie is replaced, so a failed save never
    // reaches setCookie. The cookie is sent only when both have succeeded.
    if (cookie.empty() || !store.saveState(row->userId, state, all) || !store.setCookie(row->userId, cookie)) {
        ctx.fail(RC::kServerBusy, "服务器繁忙，");
        return;
    }
    store.setLastServer(account->id, serverId);
    auto& r = ctx.reply<pb::OnReqEnterServerData>();
    r.set_cookie(cookie);
    *r.mutable_userinfo() = state.base;
}

void changeName(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqChangeNameData>();
    if (!body) return;
    const std::string& name = body->name();
    // The cast keeps UTF-8 bytes from 0x80 up from looking negative and being taken for control
    // characters.
    const bool control =
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
    bool forbidden = false;
    for (const auto& word : ctx.data().forbiddenWords()) forbidden = forbidden || name.find(word) != std::string::npos;
    // The limit is in bytes: 24 holds eight Chinese characters of three bytes each.
    if (name.empty() || name.size() > 24 || control || forbidden) {
        ctx.fail(RC::kBadName, "当前名字不合法，请重新输入。");
        return;
    }
    PlayerSession& p = ctx.player();
    auto& renames = p.state.gameOf(GAME_RENAME_COUNT);
    // The first rename is free: at count 0 the short circuit skips spendCurrency. From count 1 on
    // the diamonds must be spent first, and a refusal leaves both the name and the count as they
    // were.
    if (renames.count() >= 1 && !p.spendCurrency(CURRENCY_DIAMOND, ctx.data().configInt("ChangeNameCostGem", 100))) {
        ctx.fail(RC::kNoDiamond, "钻石不足。");
        return;
    }
    renames.set_count(renames.count() + 1);
    p.touch(PlayerState::kGameRecord);
    // The name and the rename count live in different state parts, so each part is touched on its
    // own.
    p.state.base.set_nickname(name);
    p.touch(PlayerState::kBaseInfo);
}

void guideStep(RequestContext& ctx) {
    const auto* body = ctx.body<pb::ReqUpdateGuideStepData>();
    if (!body) return;
    // The guide position is kept in the count fields of two game records, one for the type and one
    // for the index.
    ctx.state().gameOf(GAME_GUIDE_TYPE).set_count(body->guidetype());
    ctx.state().gameOf(GAME_GUIDE_INDEX).set_count(body->guideindex());
    ctx.player().touch(PlayerState::kGameRecord);
}

} // namespace

bool AccountHandlers::serverExists(int serverId) { return server(serverId) != nullptr; }

// The access level has to suit what the handler reads. loginServerInfo and enterServer use the
// account named by the envelope's guid, so they belong under Access::Account; changeName and
// guideStep work on the current player and need Access::Session.
void AccountHandlers::registerAll(HandlerTable& t) {
    t.add(65, Access::Open, {}, getServerIp);
    t.add(55, Access::Open, {}, staticInfo);
    t.add(73, Access::Open, {}, billboard);
    t.add(1, Access::Open, {}, fastRegister);
    t.add(2, Access::Open, {}, normalRegister);
    t.add(3, Access::Open, {}, normalLogin);
    t.add(72, Access::Open, {}, channelLogin);
    t.add(4, Access::Account, {}, bindAccount);
    t.add(56, Access::Account, {}, loginServerInfo);
    t.add(57, Access::Open, {}, allServers);
    t.add(58, Access::Open, {}, bigServers);
    t.add(5, Access::Account, {}, enterServer);
    t.add(7, Access::Session, {}, changeName);
    t.add(64, Access::Session, {PlayerState::kGameRecord}, guideStep);
}

} // namespace devserver
