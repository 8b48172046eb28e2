#pragma once
// One arena fight in the records, from the player's side: won or lost, how the
// player's rank moved (up in green, down in red, kept), the opponent's name and
// level, and the local date and time of the fight.
//
// Layout "ui/PvpRecordNode.csb": "sp_isWIn", "sp_p_updowm", "lbl_rankChange",
// "lbl_date", "lbl_name", "lbl_lv". Main thread only.

#include "engine/scene/Node.h"
#include "struct.pb.h"

#include <string>

namespace engine {
class Sprite;
namespace ui {
class Text;
class TextBMFont;
} // namespace ui
} // namespace engine

class QMPvpRecordNode : public engine::Node {
public:
    using PBPvpRecord = VevovOveDede::HttpMessage::PBPvpRecord;
    static constexpr const char* kLayoutFile = "ui/PvpRecordNode.csb";

    // How one fight looks from the side of the player `playerId`.
    struct Look {
        bool won = false;
        const char* arrow = "p_rank_keep.png";
        std::string change; // empty when the rank stayed
        engine::Color4B changeColor{255, 255, 255, 255};
        std::string opponentName;
        int opponentLevel = 0;
    };
    static Look lookFor(const PBPvpRecord& record, int playerId);
    // "month/day hh:mm" of a Unix time in local time.
    static std::string dateText(int timePoint);

    static QMPvpRecordNode* create(const PBPvpRecord* record);
    bool init(const PBPvpRecord* record);

    engine::Sprite* getResult() const { return result_; }
    engine::Sprite* getArrow() const { return arrow_; }
    engine::ui::Text* getChangeText() const { return change_; }
    engine::ui::Text* getDateText() const { return date_; }
    engine::ui::Text* getNameText() const { return name_; }
    engine::ui::TextBMFont* getLevelText() const { return level_; }

private:
    engine::Sprite* result_ = nullptr;
    engine::Sprite* arrow_ = nullptr;
    engine::ui::Text* change_ = nullptr;
    engine::ui::Text* date_ = nullptr;
    engine::ui::Text* name_ = nullptr;
    engine::ui::TextBMFont* level_ = nullptr;
};
