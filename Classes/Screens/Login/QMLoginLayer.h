#pragma once
// The own-account login dialog of the login scene: an account and password, a
// tourist login from the device identity, and the registration and binding
// dialog. It only sends; the login scene stores what the replies bring. A
// reply 1 to 4 with result 0 closes and removes it, whichever dialog sent it.

#include "Classes/Screens/Login/QMAccountDialog.h"
#include "Classes/Screens/Login/QMRegistryNormal.h"

namespace engine::ui {
class Button;
class TextField;
} // namespace engine::ui
class QMHttpResponse;

class QMLoginLayer : public QMAccountDialog {
public:
    static constexpr const char* kLayoutFile = "ui/LoginLayer.csb";
    enum Mode { kTouristSubmit = 1, kAccountSubmit = 2 };

    static QMLoginLayer* create(int mode);
    static QMLoginLayer* createScene(int mode) { return create(mode); }
    bool init(int mode);

    void onSubmitBtnPressed();
    void onCloseBtnPressed();
    void onFastLoginBtnPressed();
    void onRegistryNewPlayerBtnPressed();
    void onBindBtnPressed();
    void onCloseDialog(const QMHttpResponse& response);
    void removeSelf();

    engine::ui::TextField* getAccountField() const { return account_; }
    engine::ui::TextField* getPasswordField() const { return password_; }
    QMRegistryNormal* getRegistry() const { return registry_.get(); }

protected:
    void onStaticEnter() override;
    void onStaticExit() override;

private:
    void openRegistry(int mode);

    engine::ui::TextField* account_ = nullptr;
    engine::ui::TextField* password_ = nullptr;
    engine::RefPtr<QMRegistryNormal> registry_; // the last one opened; it removes itself
};
