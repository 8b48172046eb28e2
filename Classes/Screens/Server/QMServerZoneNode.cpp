/*
 * Builds a zone row as a scroll button, names it from the zones in the player state and fades its
 * selection mark; setInfo() and setSelected() use the nodes that init() found without checking
 * them, so init() must have succeeded first.
 */
#include "Classes/Screens/Server/QMServerZoneNode.h"

#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Text.h"

QMServerZoneNode* QMServerZoneNode::create() { return engine::makeAutoreleased<QMServerZoneNode>(); }

bool QMServerZoneNode::init() {
    if (!CSScrollButton::init()) {
        return false;
    }
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) {
        return false;
    }
    setContentSize(engine::Size(kWidth, kHeight));
    // Centres the layout in the row: 142 by 80 puts it at (71, 40).
    root->setPosition(engine::Vec2(kWidth / 2, kHeight / 2));
    addChild(root);
    LayoutNodes nodes(root, kLayoutFile);
    selectMark_ = nodes.find("sprite_server_zone_select");
    divider_ = nodes.find("sprite_server_zone_div");
    name_ = nodes.find<engine::ui::Text>("text_server_zone_name");
    if (!nodes.complete()) {
        return false;
    }
    selectMark_->setOpacity(0);
    return true;
}

void QMServerZoneNode::setInfo(int zoneId) {
    zoneId_ = zoneId;
    if (zoneId == 0) {
        name_->setString(kRecentName);
        return;
    }
    const auto& zones = PlayerNetData::getInstance()->m_BigServers;
    const auto found = zones.find(zoneId);
    name_->setString(found != zones.end() ? found->second.bigservername() : std::string());
    // The zones are ordered by id, so rbegin() is the highest: with zones 1, 2 and 5 only row 5
    // loses its divider.
    const bool last = !zones.empty() && zones.rbegin()->first == zoneId;
    divider_->setVisible(!last);
}

void QMServerZoneNode::setSelected(bool selected) {
    // Ends a fade still running, so that two quick changes do not both drive the opacity.
    selectMark_->stopAllActions();
    selectMark_->runAction(selected ? static_cast<engine::Action*>(engine::FadeIn::create(kSelectFadeTime))
                                    : static_cast<engine::Action*>(engine::FadeOut::create(kSelectFadeTime)));
}
