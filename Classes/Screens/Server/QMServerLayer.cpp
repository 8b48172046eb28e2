/*
 * Lets the player pick a server from two linked lists: zones on one side, the chosen zone's
 * servers on the other. Zone id 0 is a special first entry that stands for the servers the player
 * already has characters on. Pressing a zone marks it and rebuilds the server list from
 * PlayerNetData; pressing a server announces its id through EVENT_SERVER_SELECT and removes the
 * layer. The server id travels as the tag of the row's button, so the rows need no other link to
 * the data.
 */
#include "Classes/Screens/Server/QMServerLayer.h"

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/CSScrollButton.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Screens/Server/QMServerZoneNode.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// The player's own servers use taller rows and buttons than the general list. Each row height has
// to leave room for its button, 81 in 100 and 65 in 80.
constexpr float kMyRowHeight = 100.0f;
constexpr float kRowHeight = 80.0f;
const engine::Size kMyButtonSize(298, 81);
const engine::Size kButtonSize(298, 65);

// Returns a pointer into m_AllServers, valid until that list changes, or null for an unknown id.
const pb::PBServerList* findServer(int serverId) {
    for (const pb::PBServerList& server : PlayerNetData::getInstance()->m_AllServers) {
        if (server.serverid() == serverId) return &server;
    }
    return nullptr;
}

// The tag is the value onServerBtnPressed later sends out, so it must be the server id and not the
// row's index.
CSScrollButton* addRowButton(engine::Node* row, const engine::Size& size, int serverId) {
    CSScrollButton* button = CSScrollButton::create();
    button->setContentSize(size);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setTag(serverId);
    row->addChild(button);
    return button;
}

// A layout without the named label is passed over and the row is still shown.
void setText(LayoutNodes& nodes, const char* name, const std::string& text) {
    if (auto* label = nodes.find<engine::ui::Text>(name)) label->setString(text);
}

} // namespace

engine::Vec2 QMServerLayer::serverRowPosition(int index, float rowHeight, float innerHeight) {
    return engine::Vec2(170.0f + 320.0f * static_cast<float>(index % 2),
                        innerHeight - rowHeight * static_cast<float>(index / 2) - rowHeight / 2);
}

// Rounds up to whole lines of two: five rows of 80 points need three lines, 240 points, or the
// view's height if that is larger.
float QMServerLayer::serverListHeight(int rows, float rowHeight, float viewHeight) {
    return std::max(viewHeight, rowHeight * static_cast<float>((rows + 1) / 2));
}

QMServerLayer* QMServerLayer::create() { return engine::makeAutoreleased<QMServerLayer>(); }

bool QMServerLayer::init() {
    if (!QMStaticLayer::init()) {
        return false;
    }
    root_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!root_) {
        return false;
    }
    addChild(root_);
    LayoutNodes nodes(root_, kLayoutFile);
    zoneList_ = nodes.find<engine::ui::ScrollView>("scrollview_big_server_list");
    serverList_ = nodes.find<engine::ui::ScrollView>("scrollview_server_list");
    auto* close = nodes.find<engine::ui::Button>("btn_close");
    if (!nodes.complete()) {
        return false;
    }
    zoneList_->setScrollBarEnabled(false);
    serverList_->setScrollBarEnabled(false);
    close->addClickEventListener([this](engine::Ref* sender) { onCloseBtnPressed(sender); });

    const auto& zones = PlayerNetData::getInstance()->m_BigServers;
    // One row more than there are zones, for the entry with id 0.
    const float height =
        std::max(zoneList_->getContentSize().height, kZoneRowHeight * static_cast<float>(zones.size() + 1));
    zoneList_->setInnerContainerSize(engine::Size(zoneList_->getInnerContainerSize().width, height));
    // k is the slot counted from the top and zoneId the id the row reports when pressed. Each row
    // also goes into zoneRows_, through which showSelectedBtn moves the highlight.
    auto addZone = [&](int zoneId, int k) -> bool {
        QMServerZoneNode* row = QMServerZoneNode::create();
        if (!row) return false;
        row->setInfo(zoneId);
        row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        row->setPosition(engine::Vec2(71, height - 40 - kZoneRowHeight * static_cast<float>(k)));
        row->setClickCallback([this](engine::Ref* sender) { onBigServerBtnPressed(sender); });
        zoneList_->addChild(row);
        zoneRows_.push_back(row);
        return true;
    };
    // Has to come first: the line after it selects the front row, and slot 0 matches the list
    // shown at the end of init.
    if (!addZone(0, 0)) {
        return false;
    }
    zoneRows_.front()->setSelected(true);
    int k = 1;
    for (const auto& entry : zones) {
        if (!addZone(entry.first, k++)) return false;
    }
    zoneList_->jumpToTop();
    showSelectServer(0);
    return true;
}

// Anything but a zone row is ignored. The highlight and the server list are updated together, so
// they always name the same zone.
void QMServerLayer::onBigServerBtnPressed(engine::Ref* row) {
    auto* zone = dynamic_cast<QMServerZoneNode*>(row);
    if (!zone) return;
    const int id = zone->getZoneId();
    showSelectedBtn(id);
    showSelectServer(id);
}

void QMServerLayer::showSelectedBtn(int zoneId) {
    for (QMServerZoneNode* row : zoneRows_) {
        row->setSelected(row->getZoneId() == zoneId);
    }
}

// The index must be valid for m_UserServers, as it is not checked. Returns null when the row
// layout cannot be loaded, and the caller then skips the entry.
engine::Node* QMServerLayer::makeMyServerRow(int index) {
    const pb::PBUserLoginServer& mine = PlayerNetData::getInstance()->m_UserServers[static_cast<size_t>(index)];
    engine::Node* row = engine::LayoutReader::createNode(kMyServerRow);
    if (!row) return nullptr;
    LayoutNodes nodes(row, kMyServerRow);
    CSScrollButton* button = addRowButton(row, kMyButtonSize, mine.serverid());
    serverButtons_.push_back(button);
    auto* myName = nodes.find<engine::ui::Text>("text_my_name");
    if (myName) {
        myName->setString(mine.username() + ":" + "(" + std::to_string(mine.userlevel()) + "级" + ")");
        if (engine::Node* flag = nodes.find("sprite_user_flag")) {
            // Places the flag 20 points left of the name's left edge, taking the name as centred
            // on its position. A name 100 points wide at x 150 puts it at 80. The text must be set
            // first, since its width is measured here.
            flag->setPositionX(myName->getPositionX() - myName->getContentSize().width / 2 - 20);
        }
    }
    const pb::PBServerList* server = findServer(mine.serverid());
    if (server) {
        const auto& zones = PlayerNetData::getInstance()->m_BigServers;
        // The zone is found through the server's entry in the full list. If that zone is unknown,
        // the part before the colon stays empty.
        const auto zone = zones.find(server->bigserverid());
        const std::string zoneName = zone != zones.end() ? zone->second.bigservername() : std::string();
        setText(nodes, "text_server_name", zoneName + ":" + server->servername());
    } else {
        // A server the list does not hold has no zone to name: its own name.
        setText(nodes, "text_server_name", mine.servername());
    }
    return row;
}

engine::Node* QMServerLayer::makeServerRow(int index) {
    const pb::PBServerList& server = PlayerNetData::getInstance()->m_AllServers[static_cast<size_t>(index)];
    engine::Node* row = engine::LayoutReader::createNode(kServerRow);
    if (!row) return nullptr;
    LayoutNodes nodes(row, kServerRow);
    CSScrollButton* button = addRowButton(row, kButtonSize, server.serverid());
    serverButtons_.push_back(button);
    if (engine::Node* fresh = nodes.find("sprite_new_server")) {
        fresh->setVisible(server.serverdetail() == 1);
    }
    // State 2 shows the sprite and text ending in 2 and hides the other two pairs. A state outside
    // 1 to 3 hides all three.
    for (int n = 1; n <= 3; ++n) {
        const bool shown = server.serverstate() == n;
        if (engine::Node* sprite = nodes.find("sprite_server_state_" + std::to_string(n))) sprite->setVisible(shown);
        if (engine::Node* text = nodes.find("text_server_state_" + std::to_string(n))) text->setVisible(shown);
    }
    setText(nodes, "text_server_name", server.servername());
    return row;
}

// Builds the rows first, because the list's height and each row's position depend on how many
// there are. Positions use the index within rows, not within the player data, so servers of other
// zones and rows that failed to load leave no gap in the grid.
void QMServerLayer::showSelectServer(int zoneId) {
    serverList_->removeAllChildren();
    // These pointers belong to buttons in the rows just removed, so they must be dropped before
    // new ones are collected.
    serverButtons_.clear();
    PlayerNetData* player = PlayerNetData::getInstance();
    std::vector<engine::Node*> rows;
    if (zoneId == 0) {
        for (size_t i = 0; i < player->m_UserServers.size(); ++i) {
            if (engine::Node* row = makeMyServerRow(static_cast<int>(i))) rows.push_back(row);
        }
    } else {
        for (size_t i = 0; i < player->m_AllServers.size(); ++i) {
            if (player->m_AllServers[i].bigserverid() != zoneId) continue;
            if (engine::Node* row = makeServerRow(static_cast<int>(i))) rows.push_back(row);
        }
    }
    const float rowHeight = zoneId == 0 ? kMyRowHeight : kRowHeight;
    const float height =
        serverListHeight(static_cast<int>(rows.size()), rowHeight, serverList_->getContentSize().height);
    serverList_->setInnerContainerSize(engine::Size(serverList_->getInnerContainerSize().width, height));
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->setPosition(serverRowPosition(static_cast<int>(i), rowHeight, height));
        serverList_->addChild(rows[i]);
    }
    // makeMyServerRow and makeServerRow create buttons without a callback; both kinds get the same
    // one here.
    for (CSScrollButton* button : serverButtons_) {
        button->setClickCallback([this](engine::Ref* sender) { onServerBtnPressed(sender); });
    }
    serverList_->jumpToTop();
}

void QMServerLayer::onServerBtnPressed(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    if (!node) return;
    int id = node->getTag();
    // An observer may remove this layer while handling the event. The extra reference keeps it
    // alive for the removeSelf call that follows.
    engine::RefPtr<QMServerLayer> keep(this);
    // The payload points to a local variable, so an observer has to copy the id during the call
    // and not keep the pointer.
    ObserverCenter::getInstance()->notify(EVENT_SERVER_SELECT, &id);
    removeSelf();
}

void QMServerLayer::onCloseBtnPressed(engine::Ref*) { removeSelf(); }

void QMServerLayer::removeSelf() {
    // Leaving the parent can release the last reference, so the layer holds itself until the
    // method ends. The close button arrives here without the reference that onServerBtnPressed
    // takes.
    engine::RefPtr<QMServerLayer> keep(this);
    close();
    removeFromParentAndCleanup(true);
}
