#pragma once
// One opponent of the arena lobby: rank (a badge for the top three), level,
// name, arena team power, the first hero of the team and the challenge button.
// A click on the row (not a scroll of the list) asks for the opponent's
// details; the player's own row has its name in red and cannot be challenged.
// The rank look and the hero icon are shared with the player's own card.
//
// Layout "ui/PvpListNode.csb": "sp_item_bg", "lbl_rank", "lbl_lv", "lbl_name",
// "lbl_ce", "NodeRankEffect", "NodeHeroIcon", "btn_challenge". Main thread only.

#include "Classes/Foundation/Widgets/CSScrollButton.h"
#include "struct.pb.h"

#include <google/protobuf/map.h>

namespace engine {
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class Text;
class TextAtlas;
class TextBMFont;
} // namespace ui
} // namespace engine

class QMPvpListNode : public CSScrollButton {
public:
    using PBPvpUserBaseInfo = VevovOveDede::HttpMessage::PBPvpUserBaseInfo;
    static constexpr const char* kLayoutFile = "ui/PvpListNode.csb";
    static constexpr float kNameWidth = 180.0f;

    static QMPvpListNode* create(const PBPvpUserBaseInfo* opponent);
    bool init(const PBPvpUserBaseInfo* opponent);

    void onBtnChallengeClick(engine::Ref* sender);
    void setHeroIcon(int heroId);

    // An arena rank as the lobby shows it: -1 none, 1 to 3 the badge, else the number.
    static void showRank(int rank, engine::ui::TextAtlas* number, engine::Node* badgeHolder,
                         engine::SkeletonAnimation* badge);
    // A hero card layout ("sp_icon", "sp_card_frame", "sp_range_type", "sp_cardLevel_bg",
    // "lbl_heroLevel", "Node_Stars") showing only the portrait and the frame of its rarity.
    static void showHeroIcon(engine::Node* card, int heroId);
    // The first team place (1 to 6) holding a hero, or 0.
    static int firstHero(const google::protobuf::Map<int32_t, int32_t>& slots);

    int getUserId() const { return userId_; }
    engine::ui::Text* getNameText() const { return name_; }
    engine::ui::TextAtlas* getRankText() const { return rank_; }
    engine::Node* getRankEffectNode() const { return effectNode_; }
    engine::Sprite* getBackground() const { return background_; }
    engine::Node* getHeroIcon() const { return heroIcon_; }
    engine::ui::Button* getChallengeButton() const { return challenge_; }

private:
    int userId_ = 0;
    engine::Sprite* background_ = nullptr;
    engine::ui::TextAtlas* rank_ = nullptr;
    engine::ui::TextBMFont* level_ = nullptr;
    engine::ui::Text* name_ = nullptr;
    engine::ui::Text* ce_ = nullptr;
    engine::Node* effectNode_ = nullptr;
    engine::SkeletonAnimation* effect_ = nullptr;
    engine::Node* heroIcon_ = nullptr;
    engine::ui::Button* challenge_ = nullptr;
};
