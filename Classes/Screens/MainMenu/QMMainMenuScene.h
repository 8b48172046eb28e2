#pragma once
// The hub of the game ("MainMenuScene"): the player's top panel, seven
// buildings that lead to the game's modes, a column of side buttons, the daily
// month-card and VIP rewards, the two time-limited gift packs, the reaction to
// purchases, the settings, rank list, gift and gift-code dialogs, and on
// non-release servers a developer code panel. Buildings and buttons unlock as
// the player passes stages of the first normal chapter (kUnlocks).
//
// Every other screen is reached through the navigator's entry operations, so a
// screen that is not built yet only logs that it cannot be built; the shop is
// pushed on the director and pops back here.
//
// Main thread only.

#include "engine/scene/Scene.h"

#include <array>
#include <string>

namespace engine {
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class LoadingBar;
class Text;
} // namespace ui
} // namespace engine
class QMGameSettingDialog;
class QMGiftDialog;
class QMHttpResponse;
class QMRankListDialog;
class QMVipTagNode;

class QMMainMenuScene : public engine::Scene {
public:
    static constexpr const char* kLayoutFile = "ui/MainMenuScene.csb";
    static constexpr const char* kSkeletonJson = "spine/ui/MainScene.json";
    static constexpr const char* kSkeletonAtlas = "spine/ui/MainScene.atlas";
    static constexpr const char* kLockedToast = "功能未解锁。";
    static constexpr int kFirstChapter = 110001;
    static constexpr int kMonthCardPayCode = 100007;

    enum Builds { Rank = 0, Tavern, Shop, Battle, Trans, Pvp, Tower, kBuildCount };
    enum Buttons {
        BtnBattle = 0,
        BtnQuest,
        BtnHero,
        BtnBag,
        BtnAchieve,
        BtnGift,
        BtnShouChong,
        BtnSign,
        BtnCharge,
        BtnVip,
        kButtonCount
    };

    // The stage of chapter 110001 that unlocks a building (0: always open).
    static int unlockStage(Builds build);

    static QMMainMenuScene* createScene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float delta) override;
    void MainTimer(float delta);

    void setBuildEnable(Builds build, bool enable);
    void setButtonVisible(Buttons button, bool visible);
    void RefreshTopUi();
    void refreshUI();
    void refreshGift();

    void onClickEnterRank();
    void onClickEnterTavern();
    void onClickEnterShop();
    void onClickEnterBattle();
    void onClickEnterTrans();
    void onClickEnterPvp();
    void onClickEnterTower();
    void onClickBattle();
    void onClickQuest();
    void onClickHero();
    void onClickBag();
    void onClickAchieve();
    void onClickGift(engine::Ref* sender);
    void onClickShouchong();
    void onClickSign();
    void onClickCharge();
    void onClickVIP();
    void onClickAddCoin();
    void onClickAddGem();
    void onClickAddPower();
    void onClickSetting();
    void onClickRewardCode();
    void onClickPhoto();

    void onRefreshTopMenuEvent(int eventId, void* payload);
    void onPayResult(int eventId, void* payload);
    void onReqRankList(const QMHttpResponse& response);
    void onReqGetMonthCardRewards(const QMHttpResponse& response);
    void onReqGetVipDailyReward(const QMHttpResponse& response);
    void onReqGetShouchongRewards(const QMHttpResponse& response);

    bool isBuildEnabled(Builds build) const { return buildEnabled_[build]; }
    bool isButtonVisible(Buttons button) const;
    bool isBuildRedPointShown(Builds build) const;
    bool isButtonRedPointShown(Buttons button) const;
    engine::ui::Button* getBuildButton(Builds build) const { return builds_[build].button; }
    engine::ui::Button* getSideButton(Buttons button) const { return buttons_[button].button; }
    engine::ui::Text* getGiftTimeText() const { return timeText_; }
    engine::ui::LoadingBar* getExpBar() const { return expBar_; }
    engine::Node* getLayoutRoot() const { return root_; }
    float getScrollOffset() const { return scrollOffset_; }
    QMGameSettingDialog* getSettingDialog() const { return settingDialog_; }
    QMRankListDialog* getRankListDialog() const { return rankDialog_; }
    QMGiftDialog* getGiftDialog() const { return giftDialog_; }

private:
    struct Build {
        engine::ui::Button* button = nullptr;
        engine::Node* name = nullptr;
        engine::Node* nameBg = nullptr;
        engine::Node* skeleton = nullptr;
        engine::Node* redPoint = nullptr;
    };
    struct SideButton {
        engine::Node* node = nullptr;
        engine::ui::Button* button = nullptr;
        engine::Sprite* label = nullptr;
        engine::SkeletonAnimation* skeleton = nullptr;
        engine::Node* redPoint = nullptr;
    };

    bool lookUpNodes();
    void createSkeletons();
    void createDialogs();
    void bindHandlers();
    void checkDailyRewards();
    void refreshQuestAndHero();
    void enableBuildsByStage();
    // Runs `action` when the building is unlocked, else shows the toast.
    bool unlocked(Builds build);
    static bool stagePassed(int stage);
    void setGiftTime(int seconds);
    void playButton(Buttons button, const char* animation);

    engine::Node* root_ = nullptr;
    std::array<Build, kBuildCount> builds_{};
    std::array<bool, kBuildCount> buildEnabled_{};
    std::array<SideButton, kButtonCount> buttons_{};
    engine::Node* timeTextBg_ = nullptr;
    engine::ui::Text* timeText_ = nullptr;
    engine::ui::LoadingBar* expBar_ = nullptr;
    engine::ui::Text* levelText_ = nullptr;
    engine::ui::Text* nameText_ = nullptr;
    engine::Node* vipHolder_ = nullptr;
    QMVipTagNode* vipTag_ = nullptr;
    engine::Node* scroll1_ = nullptr;
    engine::Node* scroll2_ = nullptr;
    QMGameSettingDialog* settingDialog_ = nullptr; // children of the scene
    QMRankListDialog* rankDialog_ = nullptr;
    QMGiftDialog* giftDialog_ = nullptr;
    float scrollOffset_ = 0.0f;
    int lastTickTime_ = 0;
};
