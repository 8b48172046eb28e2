#pragma once
// The gift dialog of the main menu, one page at a time: 1 the newcomer gift,
// 2 the advanced gift (time-limited packs bought for real money, counting down
// from the account's creation), 3 the first top-up (three top-ups, and once
// the player has topped up, the claim of its reward with request 66). A
// purchase or a claim replaces the page by the rewards received.
//
// Created once by its opener and reused: setInfo(type), then open(). The
// 1-second countdown of pages 1 and 2 pauses with the closed dialog and closes
// it when the page's time runs out; page 3 stops it.
//
// Layout "ui/GiftDialog.csb": pages "XinShouGift", "JinJieGift",
// "ShouChongGift", each with "HeroNode" (pages 1 and 2 also "TimeText"),
// and "ResultNode" with holders "N1" to "N6". Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"

#include <array>

namespace engine {
class Ref;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

class QMHttpResponse;
struct Reward;

class QMGiftDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/GiftDialog.csb";
    static constexpr int kNewcomerPayCode = 100005;
    static constexpr int kAdvancedPayCode = 100006;
    static constexpr int kFirstTopUps[3] = {100001, 100002, 100003};
    static constexpr int kPageHero = 10011;
    static constexpr size_t kHolders = 6;

    static QMGiftDialog* create();
    bool init() override;

    void setInfo(int type);
    void giftTime(float dt);
    // Seconds left of page 1 or 2's pack: its time-out after the account's creation, less the server time now.
    static int timeLeft(int type);
    // The whole window of a pack (game config), the longest its countdown shows.
    static int timeOut(int type);

    void onBtnCancelClick(engine::Ref* sender);
    void onBtnSureClick(engine::Ref* sender);
    void onBtnBuyClick(engine::Ref* sender);
    void onBtnFirstChargeClick(engine::Ref* sender);
    void onBtnSecondChargeClick(engine::Ref* sender);
    void onBtnThirdChargeClick(engine::Ref* sender);
    void onBtnGetShouChongClick(engine::Ref* sender);
    void onPayGiftResultEvent(int eventId, void* payload);
    void onReqGetShouchongRewards(const QMHttpResponse& response);

    int getType() const { return type_; }
    engine::Node* getPage(int type) const { return type >= 1 && type <= 3 ? pages_[type - 1] : nullptr; }
    engine::Node* getResultNode() const { return result_; }
    engine::Node* getHolder(size_t i) const { return i < kHolders ? holders_[i] : nullptr; }
    engine::ui::Text* getTimeText(int type) const { return type == 1 || type == 2 ? timeTexts_[type - 1] : nullptr; }
    engine::ui::Button* getClaimButton() const { return claim_; }

protected:
    void onStaticEnter() override;
    void onStaticExit() override;

private:
    void showOnly(int page);
    void showResult(const std::vector<Reward>& rewards);
    void showTimeLeft();

    std::array<engine::Node*, 3> pages_{};
    engine::Node* result_ = nullptr;
    std::array<engine::Node*, kHolders> holders_{};
    std::array<engine::Node*, 3> heroNodes_{};
    std::array<engine::ui::Text*, 2> timeTexts_{};
    engine::ui::Button* claim_ = nullptr;
    int type_ = 0;
};
