// The own-account dialogs: the checks by UTF-8 byte length in their order,
// what each button sends, and which reply closes what.

#include "support/ScreenTestKit.h"

#include "Classes/Screens/Login/QMAccountRules.h"
#include "Classes/Screens/Login/QMLoginLayer.h"
#include "Classes/Screens/Login/QMRegistryNormal.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace {

using screentest::ScreenTest;
namespace pb = VevovOveDede::HttpMessage;

// The rows fix the limits as bytes: account 6 to 12, password 6 to 16, phone exactly 11. Two
// Chinese characters pass as six bytes, while four of them and a letter are 13 and too long. The
// row with "abcde", "1", "2" and "1" fails every test, yet only the account toast comes back, so
// the account is tested first.
TEST(AccountRulesTest, LengthsAreBytesAndTheFirstFailedTestGivesTheToast) {
    const std::string zh2 = "账号"; // two characters, six bytes
    // A null toast means the input is accepted. The last row passes with letters as the phone
    // number because only its length is tested.
    const struct {
        std::string account, password, again, phone;
        const char* toast;
    } cases[] = {
        {"abcdef", "123456", "123456", "13800000000", nullptr},
        {"abcdefghijkl", "1234567890123456", "1234567890123456", "13800000000", nullptr},
        {zh2, "123456", "123456", "13800000000", nullptr},
        {"abcde", "1", "2", "1", "账号长度不能小于6位。"},
        {"abcdefghijklm", "123456", "123456", "13800000000", "账号长度不能大于12位。"},
        {zh2 + zh2 + "a", "123456", "123456", "13800000000", "账号长度不能大于12位。"},
        {"abcdef", "12345", "12345", "13800000000", "密码长度不能小于6位。"},
        {"abcdef", "12345678901234567", "12345678901234567", "13800000000", "密码长度不能大于16位。"},
        {"abcdef", "123456", "123457", "13800000000", "两次输入密码不相同！"},
        {"abcdef", "123456", "123456", "1380000000", "输入正确的手机号不正确。"},
        {"abcdef", "123456", "123456", "138000000000", "输入正确的手机号不正确。"},
        {"abcdef", "123456", "123456", "abcdefghijk", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account + "/" + c.password + "/" + c.phone);
        const char* got = QMAccountRules::checkRegistration(c.account, c.password, c.again, c.phone);
        // EXPECT_STREQ treats two null pointers as equal, so accepted and refused rows share this
        // one check.
        EXPECT_STREQ(got, c.toast);
    }
    EXPECT_EQ(QMAccountRules::checkLogin("abcdef", "123456"), nullptr);
    EXPECT_STREQ(QMAccountRules::checkLogin("abc", "123456"), "账号长度不能小于6位。");
}

class LoginDialogsTest : public ScreenTest {
protected:
    // The running scene holds the layer after addChild. A test that expects the dialog to close
    // has to take its own reference before that. The thirty frames let it finish opening before
    // anything is tapped.
    QMLoginLayer* openLogin(int mode) {
        QMLoginLayer* layer = QMLoginLayer::create(mode);
        EXPECT_NE(layer, nullptr);
        running()->addChild(layer, 100);
        layer->open();
        frames(30);
        return layer;
    }
};

TEST_F(LoginDialogsTest, SubmitChecksThenSendsAndOnlyASuccessfulReplyClosesTheDialog) {
    QMLoginLayer* layer = openLogin(QMLoginLayer::kAccountSubmit);
    layer->getAccountField()->setString("abc");
    layer->getPasswordField()->setString("123456");
    layer->onSubmitBtnPressed();
    EXPECT_EQ(toasts(), (std::vector<std::string>{"账号长度不能小于6位。"}));
    // The refusal is local: the toast appears and no request leaves.
    EXPECT_EQ(postCount(RequestId::ReqNormalLogin), 0);

    layer->getAccountField()->setString("alice01");
    ASSERT_TRUE(tap("btn_login", layer));
    // Exactly one post in total, which also confirms that the refused attempt above sent nothing
    // later.
    ASSERT_EQ(postCount(RequestId::ReqNormalLogin), 1);
    EXPECT_EQ(sentBody<pb::ReqNormalLoginData>(RequestId::ReqNormalLogin)->account(), "alice01");
    // A status other than 0 is a refusal; the dialog has to stay so that the player can try again.
    answer(RequestId::ReqNormalLogin, 1002);
    EXPECT_EQ(layer->getParent(), running()) << "a refused login leaves it open";

    // Closing removes the layer from its parent and could free it; this reference keeps it valid
    // for the getParent check after the reply.
    engine::RefPtr<QMLoginLayer> keep(layer);
    layer->onSubmitBtnPressed();
    pb::OnReqNormalLoginData reply;
    reply.set_guid("g");
    answer(RequestId::ReqNormalLogin, 0, &reply);
    EXPECT_EQ(layer->getParent(), nullptr);
}

// Both buttons send the same request type, so each body is read right after its own press. The
// channel tells them apart: empty from the fast login button, filled from the submit.
TEST_F(LoginDialogsTest, TheTouristButtonSendsNoChannelWhileATouristSubmitDoes) {
    QMLoginLayer* layer = openLogin(QMLoginLayer::kTouristSubmit);
    layer->onFastLoginBtnPressed();
    EXPECT_EQ(sentBody<pb::ReqFastRegisterLoginData>(RequestId::ReqFastRegisterLogin)->channel(), "");
    layer->onSubmitBtnPressed();
    const auto sent = sentBody<pb::ReqFastRegisterLoginData>(RequestId::ReqFastRegisterLogin);
    EXPECT_EQ(sent->channel(), "10000000");
    EXPECT_EQ(sent->imei(), "imei-1");
    EXPECT_EQ(sent->imsi(), "imsi-1");
}

// Runs the same steps for both modes of the registry dialog. They differ in title, request id and
// body: 2 for registration, 4 for binding.
TEST_F(LoginDialogsTest, RegistrationAndBindingCloseAtOnceAndTheirReplyClosesTheLoginDialog) {
    const struct {
        int mode;
        const char* title;
        int request;
    } cases[] = {{QMRegistryNormal::kRegister, "注册账号", 2}, {QMRegistryNormal::kBind, "绑定账号", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QMLoginLayer* layer = openLogin(QMLoginLayer::kAccountSubmit);
        // The reply at the end of the round takes the login dialog off the scene, and it is still
        // read afterwards.
        engine::RefPtr<QMLoginLayer> keep(layer);
        c.mode == QMRegistryNormal::kRegister ? layer->onRegistryNewPlayerBtnPressed() : layer->onBindBtnPressed();
        frames(30);
        QMRegistryNormal* registry = layer->getRegistry();
        ASSERT_NE(registry, nullptr);
        EXPECT_EQ(registry->getTitle()->getString(), c.title);
        registry->getAccountField()->setString("newbie01");
        registry->getPasswordField()->setString("pass01");
        registry->getEnsurePasswordField()->setString("pass01");
        registry->getPhoneField()->setString("13800000000");
        // The password starts hidden, and one press of the show button reveals it.
        EXPECT_TRUE(registry->getPasswordField()->isPasswordEnabled());
        registry->onShowPasswordBtnPressed();
        EXPECT_FALSE(registry->getPasswordField()->isPasswordEnabled());
        registry->onSubmitBtnPressed();
        frames(30);
        EXPECT_EQ(registry->getParent(), nullptr) << "gone at once, without the reply";
        // The login dialog stays behind the closed registry, because it waits for the reply to the
        // request just sent.
        EXPECT_EQ(layer->getParent(), running());
        ASSERT_EQ(postCount(c.request), 1);
        if (c.request == 2) {
            const auto sent = sentBody<pb::ReqNormalRegisterData>(2);
            EXPECT_EQ(sent->loginaccount(), "newbie01");
            EXPECT_EQ(sent->telephonenum(), "13800000000");
            EXPECT_EQ(sent->iccid(), "iccid-1");
            EXPECT_EQ(sent->channel(), "10000000");
        } else {
            const auto sent = sentBody<pb::ReqBindAccountData>(4);
            EXPECT_EQ(sent->loginaccount(), "newbie01");
            EXPECT_EQ(sent->password(), "pass01");
        }
        // Status 0 without a body is enough to close the login dialog.
        answer(c.request, 0);
        EXPECT_EQ(layer->getParent(), nullptr);
        // Both rounds share one backend, so the next starts with no recorded posts.
        backend.posts.clear();
    }
}

} // namespace
