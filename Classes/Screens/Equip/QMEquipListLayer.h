#pragma once
// The scrolling grid of the player's equipment, four icons to a row, with a
// drop-down of orders. Mode 1 lists the unworn pieces that fit one slot of one
// hero (the hero detail menu's side panel), mode 2 every piece and mode 3 the
// pieces that can be fed to a target, with a multiple selection (the enhance
// menu).
//
//   auto* list = QMEquipListLayer::create();
//   list->setIconClickCallback([this](QMEquipIconNode* icon) { ... });
//   list->setMode1(heroId, EQUIP_WEAPON);
//
// The list reloads itself on the replies to 38, 39 and 43 and follows the lock
// reply (42) while it is on stage; a fetch of the equipment (13) lists what the
// player now has and keeps the choice of the pieces still listed. The selected set, not the icons, records
// the selection: operations by uid reach only the icons on screen. Main thread
// only.

#include "Classes/Foundation/Widgets/QMGridTableSource.h"
#include "Classes/Net/State/PlayerRecordList.h"
#include "Classes/Proto/GameEnums.h"
#include "engine/scene/Layer.h"
#include "struct.pb.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class TableView;
class TextBase;
} // namespace engine::ui

class QMEquipIconNode;
class QMHttpResponse;

class QMEquipListLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "ui/EquipPanel.csb";
    using PBEquip = VevovOveDede::HttpMessage::PBEquip;
    using IconCallback = std::function<void(QMEquipIconNode*)>;

    enum Order { OrderGot = 0, OrderQuality = 1, OrderLevel = 2 };

    static QMEquipListLayer* create();
    bool init() override;
    ~QMEquipListLayer() override;
    void onEnter() override;
    void onExit() override;

    void setMode1(int heroId, EquipType slot);
    void setMode2();
    void setMode3(const std::string& targetUid);
    void refreshList();
    void setOrder(int order);
    void setIconClickCallback(IconCallback callback) { m_iconCallback = std::move(callback); }
    void setIconSelected(const std::string& uid, bool on);
    void unHighlight();

    // Whether a is listed before b under that order (rarity from the equipment table).
    static bool comesBefore(int order, const PBEquip& a, const PBEquip& b);

    int getMode() const { return m_mode; }
    int getOrder() const { return m_order; }
    // The uids of the pieces listed, in order.
    const std::vector<std::string>& getList() const { return m_list.keys(); }
    const std::unordered_set<std::string>& getSelected() const { return m_selected; }
    const std::vector<std::string>& getOrderTexts() const { return m_orderTexts; }
    const std::string& getHighlightedUid() const { return m_highlightUid; }
    QMEquipIconNode* iconOnScreen(const std::string& uid) const;
    engine::ui::TableView* getTable() const { return m_table; }
    engine::ui::ImageView* getDropdown() const { return m_dropdown; }
    engine::Node* getOptions() const { return m_options; }
    engine::ui::TextBase* getOrderLabel() const { return m_lblOrder; }
    QMGridTableSource* getGrid() const { return m_grid.get(); }

    void onBtnOrderClick();
    void onOptionMenuCallback(int option);
    void onIconClick(QMEquipIconNode* icon);
    void onReqChangeEquip(const QMHttpResponse& response);
    void onReqLockEquip(const QMHttpResponse& response);
    void onReqGetUserEquip(const QMHttpResponse& response);

private:
    void refreshOrderOptions();
    void calEquipList();
    void sortEquipList();
    void fillIcon(QMEquipIconNode* icon, int index);
    void removeObservers();

    int m_mode = 1;
    int m_order = OrderGot;
    std::vector<std::string> m_orderTexts;
    int m_slot = 1;
    int m_heroId = 0;
    std::string m_targetUid;
    PlayerEquipList m_list;
    std::unordered_set<std::string> m_selected;
    std::string m_highlightUid;
    std::unordered_map<std::string, QMEquipIconNode*> m_iconsOnScreen;
    IconCallback m_iconCallback;
    engine::ui::Layout* m_panel = nullptr;
    engine::ui::Layout* m_panelEquip = nullptr;
    engine::ui::Button* m_btnOrder = nullptr;
    engine::ui::TextBase* m_lblOrder = nullptr;
    engine::ui::ImageView* m_dropdown = nullptr;
    engine::Node* m_options = nullptr;
    engine::ui::TableView* m_table = nullptr;
    std::unique_ptr<QMGridTableSource> m_grid;
    bool observing_ = false;
};
