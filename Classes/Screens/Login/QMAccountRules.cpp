/*
 * Tests byte lengths against the limits and returns string literals, which the caller must not
 * free.
 */
#include "Classes/Screens/Login/QMAccountRules.h"

// Both limits are inclusive: an account of 6 or 12 bytes passes, one of 5 or 13 fails. A Chinese
// character usually counts as three.
const char* QMAccountRules::checkLogin(const std::string& account, const std::string& password) {
    if (account.size() < kAccountMin) return "账号长度不能小于6位。";
    if (account.size() > kAccountMax) return "账号长度不能大于12位。";
    if (password.size() < kPasswordMin) return "密码长度不能小于6位。";
    if (password.size() > kPasswordMax) return "密码长度不能大于16位。";
    return nullptr;
}

const char* QMAccountRules::checkRegistration(const std::string& account, const std::string& password,
                                              const std::string& again, const std::string& phone) {
    if (const char* failed = checkLogin(account, password)) return failed;
    if (password != again) return "两次输入密码不相同！";
    if (phone.size() != kPhoneLength) return "输入正确的手机号不正确。";
    return nullptr;
}
