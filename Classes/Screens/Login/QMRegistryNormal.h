#pragma once
// Registration of a new own account (mode 1) or binding the current player to
// an account with a phone number (mode 2), inside the login dialog. A valid
// submit sends request 2 or 4 and closes this dialog at once; the reply closes
// the login dialog and reaches the login scene.

#include "Classes/Screens/Login/QMAccountDialog.h"

namespace engine::ui {
class Text;
class TextField;
} // namespace engine::ui

class QMRegistryNormal : public QMAccountDialog {
public:
    static constexpr const char* kLayoutFile = "ui/RegistryAndBindLayer.csb";
    enum Mode { kRegister = 1, kBind = 2 };

    static QMRegistryNormal* create(int mode);
    static QMRegistryNormal* createScene(int mode) { return create(mode); }
    bool init(int mode);

    void onSubmitBtnPressed();
    void onCloseBtnPressed();
    void onShowPasswordBtnPressed();
    void onShowEnsurePasswordBtnPressed();

    engine::ui::Text* getTitle() const { return title_; }
    engine::ui::TextField* getAccountField() const { return account_; }
    engine::ui::TextField* getPasswordField() const { return password_; }
    engine::ui::TextField* getEnsurePasswordField() const { return again_; }
    engine::ui::TextField* getPhoneField() const { return phone_; }

private:
    engine::ui::Text* title_ = nullptr;
    engine::ui::TextField* account_ = nullptr;
    engine::ui::TextField* password_ = nullptr;
    engine::ui::TextField* again_ = nullptr;
    engine::ui::TextField* phone_ = nullptr;
};
