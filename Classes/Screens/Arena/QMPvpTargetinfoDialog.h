#pragma once
// One arena opponent: name, VIP badge, level, rank, arena team power and the
// six places of the arena team as hero cards (empty where the team has no
// hero). The lobby opens it with the reply to request 53; a tap on the
// background closes it.
//
// Layout "ui/PvpTargetInfoLayer.csb" with its "open" and "close" animations:
// "PanelBg", "NodeWindow" with "lbl_level", "lbl_name", "lbl_rank", "lbl_ce",
// "sp_txt_ce", "NodeVipTag", "NodeHero_1".."NodeHero_6". Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "message.pb.h"

#include <array>

namespace engine {
class Sprite;
namespace ui {
class Text;
class TextAtlas;
} // namespace ui
} // namespace engine

class QMHeroCardNode;
class QMVipTagNode;

class QMPvpTargetinfoDialog : public QMStaticLayer {
public:
    using OnReqGetOtherPlayerInfoData = VevovOveDede::HttpMessage::OnReqGetOtherPlayerInfoData;
    static constexpr const char* kLayoutFile = "ui/PvpTargetInfoLayer.csb";
    static constexpr int kSlots = 6;

    static QMPvpTargetinfoDialog* create();
    bool init() override;
    void setInfo(const OnReqGetOtherPlayerInfoData* info);

    engine::ui::Text* getNameText() const { return name_; }
    engine::ui::Text* getLevelText() const { return level_; }
    engine::ui::Text* getRankText() const { return rank_; }
    engine::ui::TextAtlas* getPowerText() const { return ce_; }
    engine::Node* getVipHolder() const { return vipHolder_; }
    QMVipTagNode* getVipTag() const { return vip_; }
    // The hero card in the holder of a team place 1..6, or null.
    QMHeroCardNode* getCard(int slot) const;

protected:
    float onOpen() override { return playAnimation(getLayoutTimeline(), kOpenKey); }
    float onClose() override { return playAnimation(getLayoutTimeline(), kCloseKey); }

private:
    engine::ui::Text* level_ = nullptr;
    engine::ui::Text* name_ = nullptr;
    engine::ui::Text* rank_ = nullptr;
    engine::ui::TextAtlas* ce_ = nullptr;
    engine::Sprite* ceTitle_ = nullptr;
    engine::Node* vipHolder_ = nullptr;
    std::array<engine::Node*, kSlots> heroHolders_{};
    QMVipTagNode* vip_ = nullptr;
};
