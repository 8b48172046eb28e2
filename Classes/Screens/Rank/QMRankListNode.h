#pragma once
// One ranked player in the rank list: rank (a medal effect for the first
// three), name (red for the player's own row), the list's value and the VIP
// badge. The player's own row follows a rename (EVENT_INFO_CHANGE).
//
// Layout "ui/RankListNode.csb": "BottomSp", "RankEffectNode", "RankTxt",
// "NameTxt", "PowerTxt", "NodeVip". Main thread only.

#include "engine/scene/Node.h"
#include "struct.pb.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
namespace ui {
class Text;
class TextAtlas;
} // namespace ui
} // namespace engine

class QMVipTagNode;

class QMRankListNode : public engine::Node {
public:
    using PBRankListUserBaseInfo = VevovOveDede::HttpMessage::PBRankListUserBaseInfo;

    static constexpr const char* kLayoutFile = "ui/RankListNode.csb";
    static constexpr const char* kEffectJson = "spine/ui/ui_effect.json";
    static constexpr const char* kEffectAtlas = "spine/ui/ui_effect.atlas";
    static constexpr float kNameXWithVip = -125.0f;
    static constexpr float kNameXWithoutVip = -230.0f;

    static QMRankListNode* create();
    bool init() override;
    ~QMRankListNode() override;

    void SetInfo(const PBRankListUserBaseInfo* entry);
    void onChangeNameEvent(int eventId, void* payload);

    bool isMe() const { return isMe_; }
    engine::Sprite* getBottom() const { return bottom_; }
    engine::Node* getRankEffectNode() const { return effectNode_; }
    engine::SkeletonAnimation* getRankEffect() const { return effect_; }
    engine::ui::TextAtlas* getRankText() const { return rankText_; }
    engine::ui::Text* getNameText() const { return nameText_; }
    engine::ui::TextAtlas* getPowerText() const { return powerText_; }
    engine::Node* getVipHolder() const { return vipHolder_; }
    QMVipTagNode* getVipTag() const { return vipTag_; }

private:
    engine::Sprite* bottom_ = nullptr;
    engine::Node* effectNode_ = nullptr;
    engine::SkeletonAnimation* effect_ = nullptr; // may stay null when the skeleton is missing
    engine::ui::TextAtlas* rankText_ = nullptr;
    engine::ui::Text* nameText_ = nullptr;
    engine::ui::TextAtlas* powerText_ = nullptr;
    engine::Node* vipHolder_ = nullptr;
    QMVipTagNode* vipTag_ = nullptr;
    bool isMe_ = false;
    bool observing_ = false;
};
