#pragma once
// The summon screen (navigator name "GashponScene"): one summon (request 44)
// for diamonds or free once per refresh period, ten summons (request 45). The
// chest opens, then the result dialog reveals what came. With too few
// diamonds the quick top-up dialog opens instead of a request.
//
// Idle: buttons home, chest "baoxiang". A reply moves the buttons down and
// opens the chest with every touch blocked; the chest's event ("e_open",
// "e_shilian") unblocks and opens the result dialog (so does an opening that
// ends without its event, or no chest at all); "SureBt" closes it and
// brings the buttons home. "AgainBt" summons again: the dialog closes on the
// reply and reopens at the chest's event.
//
// Layout "ui/GashaponScene.csb": "PanelTop" ("NodeCoinLabel", "NodeGemLabel",
// "ReturnBt"), "YiCiBt" ("LimitNode"/"lbl_limit", "FreeNode", "PayNode" with
// "Time" and "Num"), "ShiCiBt" ("LimitNode"/"lbl_limit", "PayNode"/"Num"),
// "GaiLvBt", "BoxNode". Main thread only.

#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace engine {
class Ref;
class SkeletonAnimation;
struct SkeletonEvent;
class TrackEntry;
namespace ui {
class Button;
class TextAtlas;
} // namespace ui
} // namespace engine

struct GashponResult;
class QMGashponProbabilityDialog;
class QMGashponSuccessDialog;
class QMHttpResponse;

class QMGashaponScene : public engine::Scene {
public:
    static constexpr const char* kLayoutFile = "ui/GashaponScene.csb";
    static constexpr float kSlide = 300.0f;
    static constexpr float kSlideTime = 0.2f;
    static constexpr int kSummonSound = 151009;

    static engine::Scene* createScene();
    static QMGashaponScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void RefreshGashponUi();
    void countDown(float dt);

    void onClickYiCiGashponBt(engine::Ref* sender);
    void onClickShiCiGashponBt(engine::Ref* sender);
    void onClickGaiLvBt(engine::Ref* sender);
    void onClickReturn(engine::Ref* sender);
    void onClickAddGoldBt(engine::Ref* sender);
    void onClickAddDiamondBt(engine::Ref* sender);
    void onClickSureDialogBt(engine::Ref* sender);
    void onClickAgainDialogBt(engine::Ref* sender);
    void onBoxOpenComplete(engine::TrackEntry* entry, const engine::SkeletonEvent& event);
    void onReqOneGash(const QMHttpResponse& response);
    void onReqTenGash(const QMHttpResponse& response);

    // Seconds until the next free single summon (negative once it is due).
    static int secondsToFreeSummon();
    // That wait as the countdown shows it: never below 0 nor above one refresh period.
    static std::string freeSummonCountdown(int secondsLeft);

    int getSingleMode() const { return singleMode_; }
    engine::ui::Button* getSingleButton() const { return single_; }
    engine::ui::Button* getTenButton() const { return ten_; }
    engine::Node* getFreeNode() const { return freeNode_; }
    engine::Node* getSingleLimitNode() const { return singleLimit_; }
    engine::Node* getSinglePayNode() const { return singlePay_; }
    engine::ui::TextAtlas* getCountdownText() const { return countdown_; }
    engine::ui::TextAtlas* getSingleLimitText() const { return singleLimitText_; }
    engine::ui::TextAtlas* getTenLimitText() const { return tenLimitText_; }
    QMGashponSuccessDialog* getResultDialog() const { return result_; }
    QMGashponProbabilityDialog* getProbabilityDialog() const { return probability_; }
    engine::SkeletonAnimation* getChest() const { return chest_; }
    const engine::Vec2& getSingleHome() const { return singleHome_; }
    const engine::Vec2& getTenHome() const { return tenHome_; }

private:
    void summon(bool ten, bool repeat);
    void openQuickCharge();
    void slideButtons(bool down);
    void afterSummonReply(int kind, const char* chestAnimation, std::vector<GashponResult>& results);
    // Lifts the touch block and opens the result dialog, once per summon.
    void revealResults();

    engine::ui::Button* return_ = nullptr;
    engine::ui::Button* single_ = nullptr;
    engine::ui::Button* ten_ = nullptr;
    engine::Node* singleLimit_ = nullptr;
    engine::ui::TextAtlas* singleLimitText_ = nullptr;
    engine::ui::TextAtlas* tenLimitText_ = nullptr;
    engine::Node* box_ = nullptr;
    engine::Node* freeNode_ = nullptr;
    engine::Node* singlePay_ = nullptr;
    engine::ui::TextAtlas* countdown_ = nullptr;
    engine::ui::TextAtlas* singleCost_ = nullptr;
    engine::ui::TextAtlas* tenCost_ = nullptr;
    int singleMode_ = 2;
    int lastKind_ = 1;
    bool repeat_ = false;
    bool counting_ = false;
    // A summon's results wait for the chest to open.
    bool revealPending_ = false;
    QMGashponSuccessDialog* result_ = nullptr;
    engine::SkeletonAnimation* chest_ = nullptr;
    QMGashponProbabilityDialog* probability_ = nullptr;
    // Where the summon buttons stand when idle; every slide ends at a fixed place.
    engine::Vec2 singleHome_;
    engine::Vec2 tenHome_;
};
