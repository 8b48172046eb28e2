#pragma once
// Result codes the development server answers with. The client reads them by range: 1 to 999 are left
// to the screen (the hero and shop screens and the summon screen give some of them a meaning), 1000 to
// 1999 become a toast, 2000 to 2999 a retry dialog, 3000 and above send the player back to the login.

namespace devserver::ResultCode {

inline constexpr int kOk = 0;

// Answered by single screens, which turn them into their own toasts.
inline constexpr int kLevelUpNoGold = 103;
inline constexpr int kStarUpNoGold = 102;
inline constexpr int kStarUpNoFrag = 103;
inline constexpr int kSkillUpNoGold = 102;
inline constexpr int kShopNoCurrency = 101;
inline constexpr int kShopSoldOut = 102;
inline constexpr int kShopUnknown = 103;

// Toasts.
inline constexpr int kUndecodable = 1001; // body is not Base64, not a cipher text, or not a message
inline constexpr int kUnknownRequest = 1002; // request id the server does not serve
inline constexpr int kBadBody = 1003; // body missing or of the wrong type
inline constexpr int kBadArgument = 1004; // fields that name nothing the player holds, or a count below 1
inline constexpr int kNotAllowed = 1005; // the rules forbid it now (locked stage, no pending battle ...)
inline constexpr int kNoPower = 1006;
inline constexpr int kGashNoDiamond = 1007; // the summon screen opens the quick top-up
inline constexpr int kNoDiamond = 1008;
inline constexpr int kDailyLimit = 1009;
inline constexpr int kAccountExists = 1010;
inline constexpr int kWrongLogin = 1011;
inline constexpr int kBadAccountInput = 1012;
inline constexpr int kBadName = 1013;
inline constexpr int kBadGiftCode = 1014;
inline constexpr int kGiftCodeUsed = 1015;
inline constexpr int kUnknownServer = 1016;
inline constexpr int kNoGold = 1017;

// Retry dialog.
inline constexpr int kServerBusy = 2001; // storage failure; nothing was changed

// Back to the login.
inline constexpr int kSessionInvalid = 3001; // unknown guid, wrong server or wrong cookie

} // namespace devserver::ResultCode
