#pragma once
// The server picker of the login scene: the zones on the left, headed by the
// pseudo-zone of the servers the player has played on; the chosen zone's
// servers on the right in two columns. Tapping a server raises
// EVENT_SERVER_SELECT with its id and removes the picker. Everything comes
// from the player state that replies 56 to 58 filled.

#include "Classes/Foundation/UI/QMStaticLayer.h"

#include <vector>

namespace engine::ui {
class Button;
class ScrollView;
} // namespace engine::ui
class CSScrollButton;
class QMServerZoneNode;

class QMServerLayer : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/ServerLayer.csb";
    static constexpr const char* kMyServerRow = "ui/MyServerNode.csb";
    static constexpr const char* kServerRow = "ui/ServerNode.csb";
    static constexpr float kZoneRowHeight = 80.0f;

    // A server row's place in the right-hand list: two columns, `rowHeight`
    // apart, filled from the top of an inner area of `innerHeight`.
    static engine::Vec2 serverRowPosition(int index, float rowHeight, float innerHeight);
    // The inner height of a list of `rows` rows in two columns.
    static float serverListHeight(int rows, float rowHeight, float viewHeight);

    static QMServerLayer* create();
    bool init() override;

    void showSelectedBtn(int zoneId);
    void showSelectServer(int zoneId);
    void onBigServerBtnPressed(engine::Ref* row);
    void onServerBtnPressed(engine::Ref* button);
    void onCloseBtnPressed(engine::Ref* sender);
    void removeSelf();

    const std::vector<QMServerZoneNode*>& getZoneRows() const { return zoneRows_; }
    engine::ui::ScrollView* getZoneList() const { return zoneList_; }
    engine::ui::ScrollView* getServerList() const { return serverList_; }
    // The buttons of the rows shown now, in row order.
    const std::vector<CSScrollButton*>& getServerButtons() const { return serverButtons_; }

private:
    engine::Node* makeMyServerRow(int index);
    engine::Node* makeServerRow(int index);

    engine::Node* root_ = nullptr;
    engine::ui::ScrollView* zoneList_ = nullptr;
    engine::ui::ScrollView* serverList_ = nullptr;
    std::vector<QMServerZoneNode*> zoneRows_; // children of zoneList_
    std::vector<CSScrollButton*> serverButtons_; // inside rows of serverList_
};
