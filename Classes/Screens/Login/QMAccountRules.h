#pragma once
// The checks of the game's own account dialogs, in the order they are made;
// lengths are bytes of the UTF-8 text. Each answers the toast of the first
// failed test, or null when everything passes.

#include <string>

class QMAccountRules {
public:
    static constexpr size_t kAccountMin = 6;
    static constexpr size_t kAccountMax = 12;
    static constexpr size_t kPasswordMin = 6;
    static constexpr size_t kPasswordMax = 16;
    static constexpr size_t kPhoneLength = 11;

    // Account, then password.
    static const char* checkLogin(const std::string& account, const std::string& password);
    // Account, password, the password typed again, then the phone number.
    static const char* checkRegistration(const std::string& account, const std::string& password,
                                         const std::string& again, const std::string& phone);
};
