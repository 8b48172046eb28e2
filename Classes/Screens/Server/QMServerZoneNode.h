#pragma once
// One row of the server picker's zone list: a zone's name, or "最近登录" for
// the pseudo-zone 0 of the servers the player has played on.

#include "Classes/Foundation/Widgets/CSScrollButton.h"

#include <string>

namespace engine {
class Sprite;
namespace ui {
class Text;
}
} // namespace engine

class QMServerZoneNode : public CSScrollButton {
public:
    static constexpr const char* kLayoutFile = "ui/ServerZoneNode.csb";
    static constexpr const char* kRecentName = "最近登录";
    static constexpr float kWidth = 142.0f;
    static constexpr float kHeight = 80.0f;
    static constexpr float kSelectFadeTime = 0.3f;

    static QMServerZoneNode* create();
    bool init() override;

    void setInfo(int zoneId);
    void setSelected(bool selected);

    int getZoneId() const { return zoneId_; }
    engine::Node* getSelectMark() const { return selectMark_; }
    engine::Node* getDivider() const { return divider_; }
    engine::ui::Text* getNameText() const { return name_; }

private:
    int zoneId_ = 0;
    engine::Node* selectMark_ = nullptr;
    engine::Node* divider_ = nullptr;
    engine::ui::Text* name_ = nullptr;
};
