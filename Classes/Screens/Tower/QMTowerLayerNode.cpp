/*
 * Shows one tower floor and can be given another floor at any time after init. init loads the
 * layout, starts its timeline as an action and binds the nodes. setLayer replaces the guard,
 * writes the number and compares the floor with the player's recorded one to choose the door and
 * to play or pause the animation.
 */
#include "Classes/Screens/Tower/QMTowerLayerNode.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"

#include <string>

QMTowerLayerNode* QMTowerLayerNode::create() { return engine::makeAutoreleased<QMTowerLayerNode>(); }

bool QMTowerLayerNode::init() {
    if (!Node::init()) return false;
    root_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!root_) return false;
    addChild(root_);
    timeline_ = engine::LayoutReader::createTimeline(kLayoutFile);
    // The timeline advances only while it runs as an action on the root; setLayer then steers it.
    // A missing timeline is tolerated and leaves the door still.
    if (timeline_) root_->runAction(timeline_);
    LayoutNodes nodes(root_, kLayoutFile);
    label_ = nodes.find<engine::ui::Text>("lbl_layer");
    doorOpen_ = nodes.find("NodeDoorOpen");
    doorClose_ = nodes.find("NodeDoorClose");
    hero_ = nodes.find("NodeHero");
    return nodes.complete();
}

void QMTowerLayerNode::setLayer(int floor) {
    floor_ = floor;
    QMDataManager* data = QMDataManager::getInstance();
    // Clears the previous floor's guard, which would otherwise stand beside the new one. A floor
    // without a table row ends up with none.
    hero_->removeAllChildrenWithCleanup(true);
    if (const TowerLayer_Info* layer = data->m_TowerLayerInfo->getInfo(floor)) {
        for (int id : layer->battleArray) {
            // Ids of 0 or less are skipped. The first positive id ends the search, even if its
            // hero or skeleton is not found: for 0, 7, 9 only 7 is tried.
            if (id <= 0) continue;
            const TowerHero_Info* guard = data->m_TowerHeroInfo->getInfo(id);
            const Hero_Info* hero = guard ? data->m_HeroInfo->getInfoById(guard->heroId) : nullptr;
            if (auto* skeleton =
                    hero ? SkeletonManager::getInstance()->createRoleAnimation(hero->roleAniId) : nullptr) {
                // Flips the sign of the current scale, which mirrors the figure and keeps its
                // size.
                skeleton->setScaleX(-skeleton->getScaleX());
                skeleton->setAnimation(0, "idle", true);
                hero_->addChild(skeleton);
            }
            break;
        }
    }
    label_->setString(std::to_string(floor));
    const bool current = floor == PlayerNetData::getInstance()->getEventRecord(EVENT_TOWER_LAYER);
    doorOpen_->setVisible(current);
    doorClose_->setVisible(!current);
    if (!timeline_) return;
    if (current) {
        timeline_->play("ani", true);
    } else {
        // Needed when a tile moves on from the current floor, as its looping animation would
        // otherwise continue.
        timeline_->pause();
    }
}
