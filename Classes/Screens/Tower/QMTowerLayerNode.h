#pragma once
// One floor tile of the tower: its number, the guard (the first hero of the
// floor's defenders) and the door, open and animated on the player's current
// floor, closed elsewhere.
//
// Layout "ui/TowerLayerNode.csb" with its "ani" animation: "lbl_layer",
// "NodeDoorOpen", "NodeDoorClose", "NodeHero". Main thread only.

#include "engine/scene/Node.h"

namespace engine {
class ActionTimeline;
namespace ui {
class Text;
}
} // namespace engine

class QMTowerLayerNode : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "ui/TowerLayerNode.csb";

    static QMTowerLayerNode* create();
    bool init() override;
    void setLayer(int floor);

    int getLayer() const { return floor_; }
    engine::Node* getOpenDoor() const { return doorOpen_; }
    engine::Node* getClosedDoor() const { return doorClose_; }
    engine::Node* getHeroHolder() const { return hero_; }

private:
    int floor_ = 0;
    engine::Node* root_ = nullptr;
    engine::ActionTimeline* timeline_ = nullptr;
    engine::ui::Text* label_ = nullptr;
    engine::Node* doorOpen_ = nullptr;
    engine::Node* doorClose_ = nullptr;
    engine::Node* hero_ = nullptr;
};
