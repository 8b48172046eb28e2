#pragma once
// Reveals the results of a summon: one result with the single animation, or
// up to ten, one every 0.3 s from 1.0 s after the dialog opens. A hero, or
// fragments that stand for a hero, opens the hero card popup and holds the
// reveal until the card is closed. The buttons ("SureBt", "AgainBt") come on
// only once every result is shown; they call the summon screen's handlers.
//
// Layout "ui/GashaponSuccessDialog.csb": "YiCiNode" / "AwardNode" with "Node"
// and "EffectNode"; "ShiCiNode" with "EffectNode" and the slots "N1".."N10";
// "ButtonNode" with "SureBt" and "AgainBt" ("Txt", "Num"). Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "Classes/Screens/Gacha/GashponResult.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class SkeletonAnimation;
struct SkeletonEvent;
class TrackEntry;
namespace ui {
class Button;
class TextAtlas;
class TextBMFont;
} // namespace ui
} // namespace engine

class QMGashaponScene;

class QMGashponSuccessDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/GashaponSuccessDialog.csb";
    static constexpr size_t kSlots = 10;
    static constexpr float kFirstReveal = 1.0f;
    static constexpr float kRevealStep = 0.3f;

    static QMGashponSuccessDialog* create(QMGashaponScene* scene);
    virtual bool init(QMGashaponScene* scene);

    void SetInfo(std::vector<GashponResult>& results);
    void Show();
    void showIcon(const Reward& reward);
    static std::string getItemName(const Reward& reward);
    void onSingleShowEvent(engine::TrackEntry* entry, const engine::SkeletonEvent& event);
    void onShiShowEvent(float dt);

    int getMode() const { return mode_; }
    size_t getRevealed() const { return index_; }
    engine::Node* getSingleHolder() const { return singleHolder_; }
    engine::Node* getSlot(size_t i) const { return i < kSlots ? slots_[i] : nullptr; }
    engine::Node* getButtonNode() const { return buttons_; }
    engine::ui::Button* getSureButton() const { return sure_; }
    engine::ui::Button* getAgainButton() const { return again_; }
    engine::ui::TextBMFont* getAgainText() const { return againText_; }
    engine::ui::TextAtlas* getAgainCost() const { return againCost_; }
    engine::SkeletonAnimation* getSingleEffect() const { return singleEffect_; }

protected:
    float onOpen() override;

private:
    void revealInto(engine::Node* holder, const Reward& reward);
    // The hero card for a result that opens one; `holdReveal` also stops the ten-result reveal until it closes.
    void openHeroCard(const GashponResult& result, bool holdReveal);
    void showButtonsLater();
    // The single result and then the buttons, once per opening.
    void showSingle();

    engine::Node* root_ = nullptr;
    engine::Node* single_ = nullptr;
    engine::Node* singleHolder_ = nullptr;
    engine::Node* ten_ = nullptr;
    std::array<engine::Node*, kSlots> slots_{};
    engine::Node* buttons_ = nullptr;
    engine::ui::Button* sure_ = nullptr;
    engine::ui::Button* again_ = nullptr;
    engine::ui::TextBMFont* againText_ = nullptr;
    engine::ui::TextAtlas* againCost_ = nullptr;
    int mode_ = 1;
    std::vector<GashponResult> results_;
    engine::SkeletonAnimation* singleEffect_ = nullptr;
    engine::SkeletonAnimation* tenEffect_ = nullptr;
    size_t index_ = 0;
    bool singleShown_ = false;
};
