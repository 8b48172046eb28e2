/*
 * Lets the player build a team by dragging heroes between a scrolling list and the formation
 * places. m_team, keyed 1 to kSlots with 0 for an empty place, is the working copy from which
 * figures, place states, list and counter are drawn. A drag is noted in onTouchBegan or
 * tableCellHighlight, gets its figure in onTouchMoved and ends in onTouchEnded or cancelDrag. A
 * changed team is sent at once, but the player's stored team is written only when the reply
 * accepts it, so a refusal can be rolled back. kind_ supplies the layout, team type and slot
 * positions.
 */
#include "Classes/BattleScene/Menus/QMPrepareMenuBase.h"

#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/BattleScene/HeroCard/QMHeroCardNode.h"
#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/BattleScene/Hud/QMPrepareHeroSlot.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBase.h"

#include "message.pb.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace pb = VevovOveDede::HttpMessage;

namespace {

constexpr const char* kNotFull = "上场人数未满，是否继续战斗？";

// Level 1 stands in while the base info is missing, so limit() has a level to work with.
int playerLevel() {
    const PlayerNetData* player = PlayerNetData::getInstance();
    return player->m_BaseInfo ? player->m_BaseInfo->level() : 1;
}

const Hero_Info* heroRow(int heroId) {
    const QMHeroInfo* heroes = QMDataManager::getInstance()->m_HeroInfo.get();
    return heroes ? heroes->getInfoById(heroId) : nullptr;
}

// The figure of a hero standing in a place or following the finger: its role
// animation idling, or a plain node when the role has no skeleton.
engine::Node* heroFigure(int heroId) {
    const Hero_Info* row = heroRow(heroId);
    engine::SkeletonAnimation* role =
        row ? SkeletonManager::getInstance()->createRoleAnimation(row->roleAniId) : nullptr;
    // The plain node spares callers a null check: setHeroInGrid and createDragHero use the result
    // as it comes.
    if (role == nullptr) return engine::Node::create();
    role->setAnimation(0, "idle", true);
    return role;
}

} // namespace

bool QMPrepareMenuBase::init() {
    if (!QMStaticLayer::init()) return false;
    getDimMask()->setVisible(false);

    m_root = addLayout(kind_.layoutFile);
    m_timeline = getLayoutTimeline();
    // Without a timeline the lookup gets a null root, since onOpen and onClose need the timeline
    // for "enter" and "leave".
    LayoutNodes nodes(m_timeline ? m_root : nullptr, kind_.layoutFile);
    m_top = nodes.find("Panel_Prepare_Top");
    m_bottom = nodes.find("Panel_Prepare_Bottom");
    m_slotNode = nodes.find("Node_HeroSlots");
    m_heroNode = nodes.find("Node_Hero");
    if (m_top != nullptr) {
        m_btnReturn = nodes.find<engine::ui::Button>("btn_return", m_top);
        findTopNodes(nodes, m_top);
    }
    if (m_bottom != nullptr) {
        m_heroNum = nodes.find<engine::ui::TextBase>("lbl_heroNum", m_bottom);
        m_btnNext = nodes.find<engine::ui::Button>("btn_next_page", m_bottom);
        m_btnPre = nodes.find<engine::ui::Button>("btn_pre_page", m_bottom);
        m_btnStart = nodes.find<engine::ui::Button>("btn_start", m_bottom);
    }
    // The nodes found above are used without null checks from here on, so an incomplete layout
    // ends init at this point.
    if (!nodes.complete()) return false;

    m_btnReturn->addClickEventListener([this](engine::Ref*) { onBtnReturnCallback(); });
    m_btnStart->addClickEventListener([this](engine::Ref*) { onBtnStartCallback(); });
    m_btnNext->addClickEventListener([this](engine::Ref*) { onBtnNextPage(); });
    m_btnPre->addClickEventListener([this](engine::Ref*) { onBtnPrePage(); });

    // Above the list, not swallowing: the menu sees every touch before the
    // list takes its own.
    engine::Node* touchNode = engine::Node::create();
    addChild(touchNode, 10);
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(false);
    m_listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    m_listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { cancelDrag(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener,
                                                                                                  touchNode);
    // Off until onOpen, so a closed menu picks up no heroes.
    m_listener->setEnabled(false);

    for (int i = 0; i < kSlots; ++i) {
        QMPrepareHeroSlot* slot = QMPrepareHeroSlot::create();
        slot->setPosition(kind_.slotPlace(i));
        m_slotNode->addChild(slot, i % 3);
        m_slots[i] = slot;
    }

    m_table = engine::ui::TableView::create(this, engine::Size(kListWidth, kListHeight));
    m_table->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    m_table->setDelegate(this);
    m_table->setAnchorPoint(engine::Vec2(0, 0));
    m_table->setPosition(engine::Vec2(80, 0));
    m_bottom->addChild(m_table);
    setButtonsTouch(false);
    return true;
}

// Replies are heard only between enter and exit. An observer added here needs its removal in
// onStaticExit, or the hub would go on calling a menu that has left.
void QMPrepareMenuBase::onStaticEnter() {
    ObserverCenter* hub = ObserverCenter::getInstance();
    hub->addServerObserver(this, &QMPrepareMenuBase::onGetChangeTeam, pb::OnReqChangeTeam, 0);
    hub->addServerObserver(this, &QMPrepareMenuBase::onGetUserHero, pb::OnReqGetUserHero, 0);
}

void QMPrepareMenuBase::onStaticExit() {
    ObserverCenter* hub = ObserverCenter::getInstance();
    hub->removeServerObserver(this, pb::OnReqChangeTeam);
    hub->removeServerObserver(this, pb::OnReqGetUserHero);
}

// Rebuilds m_team from the stored team, so each key from 1 to kSlots exists afterwards. An id
// below 1, or one for which the player has no hero, counts as an empty place, and without a stored
// team all places start empty. Touch is enabled only after refreshUI has put up the places and
// figures.
float QMPrepareMenuBase::onOpen() {
    PlayerNetData* player = PlayerNetData::getInstance();
    const pb::PBTeam* saved = savedTeam();
    m_team.clear();
    for (int key = 1; key <= kSlots; ++key) {
        int heroId = 0;
        if (saved != nullptr) {
            auto it = saved->slots().find(key);
            if (it != saved->slots().end() && it->second >= 1 && player->getHero(it->second) != nullptr) {
                heroId = it->second;
            }
        }
        m_team[key] = heroId;
    }
    refreshUI();
    m_listener->setEnabled(true);
    setButtonsTouch(true);
    return playAnimation(m_timeline, "enter");
}

float QMPrepareMenuBase::onClose() {
    // Touches stop first, so no drag can start while the figures are taken away. m_team is left as
    // it is; the next onOpen builds it afresh.
    m_listener->setEnabled(false);
    clear();
    setButtonsTouch(false);
    return playAnimation(m_timeline, "leave");
}

void QMPrepareMenuBase::setButtonsTouch(bool enabled) {
    for (engine::ui::Button* button : {m_btnReturn, m_btnNext, m_btnPre, m_btnStart}) button->setTouchEnabled(enabled);
}

// Also drops a hero still in hand when the menu closes in the middle of a drag. The places are
// only hidden, and refreshInBattleHero shows them again.
void QMPrepareMenuBase::clear() {
    m_touchStart = engine::Vec2();
    for (int i = 0; i < kSlots; ++i) {
        if (m_slotHeroes[i]) m_slotHeroes[i]->removeFromParent();
        if (m_slotInfos[i]) m_slotInfos[i]->removeFromParent();
        m_slotHeroes[i] = nullptr;
        m_slotInfos[i] = nullptr;
        m_slots[i]->setVisible(false);
    }
    if (m_dragHero) m_dragHero->removeFromParent();
    m_dragHero = nullptr;
    m_dragHeroId = -1;
    m_sourceSlot = -1;
    m_sourceCell = -1;
}

void QMPrepareMenuBase::refreshUI() {
    if (!kind_.topShowsSavedTeam) refrestTop();
    refreshInBattleHero();
    if (kind_.topShowsSavedTeam) refrestTop();
    refreshGrid();
    refreshSelectBar();
}

// Runs after a finished or cancelled drag and after a refused save. refreshSelectBar reloads the
// list, which brings back a card hidden by the drag, and refreshGrid replaces the normal and
// highlighted states the drag left on the places.
void QMPrepareMenuBase::afterTeamEdit() {
    refreshSelectBar();
    if (kind_.topShowsSavedTeam) refrestTop();
    refreshGrid();
}

void QMPrepareMenuBase::refreshInBattleHero() {
    for (int i = 0; i < kSlots; ++i) {
        if (m_slotHeroes[i]) m_slotHeroes[i]->removeFromParent();
        if (m_slotInfos[i]) m_slotInfos[i]->removeFromParent();
        m_slotHeroes[i] = nullptr;
        m_slotInfos[i] = nullptr;
        m_slots[i]->setVisible(true);
    }
    for (int key = 1; key <= kSlots; ++key) {
        if (m_team[key] > 0) setHeroInGrid(key - 1, m_team[key]);
    }
}

// index counts from 0 and m_team from 1, so place 0 is key 1. Whatever stood there is taken off
// first, so a call on an occupied place replaces its hero.
void QMPrepareMenuBase::setHeroInGrid(int index, int heroId) {
    m_team[index + 1] = heroId;
    if (m_slotHeroes[index]) m_slotHeroes[index]->removeFromParent();
    if (m_slotInfos[index]) m_slotInfos[index]->removeFromParent();
    // Places and figures have different parents, so the position goes through world space.
    const engine::Vec2 place =
        m_heroNode->convertToNodeSpace(m_slotNode->convertToWorldSpace(m_slots[index]->getPosition()));

    engine::Node* figure = heroFigure(heroId);
    figure->setPosition(place);
    m_heroNode->addChild(figure, index % 3);
    m_slotHeroes[index] = figure;

    const Hero_Info* row = heroRow(heroId);
    const pb::PBHero* hero = PlayerNetData::getInstance()->getHero(heroId);
    engine::Node* badge = engine::Node::create();
    badge->setPosition(place + engine::Vec2(10, 130));
    // A hero without a data row still gets a badge, with the frame of rare 1; a sprite that can't
    // be made is left out.
    if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(
            "g_hero_info_frame_" + std::to_string(row ? row->rare : 1) + ".png")) {
        badge->addChild(frame);
    }
    if (const char* icon = row ? QMHeroLook::rangeIcon(row->atkRange) : nullptr) {
        if (engine::Sprite* range = engine::Sprite::createWithSpriteFrameName(icon)) {
            range->setScale(0.8f);
            range->setPosition(engine::Vec2(-23, 0));
            badge->addChild(range);
        }
    }
    auto* level = engine::ui::Text::create(std::to_string(hero ? hero->level() : 1), "fonts/heiti.ttf", 16);
    level->setPosition(engine::Vec2(5, 0));
    level->setName("lbl_level");
    badge->addChild(level);
    m_heroNode->addChild(badge, index % 3);
    m_slotInfos[index] = badge;
}

// The key is set to 0 and not erased, so saveTeam still sends the place, as an empty one.
void QMPrepareMenuBase::removeHeroInGrid(int index) {
    m_team[index + 1] = 0;
    if (m_slotHeroes[index]) m_slotHeroes[index]->removeFromParent();
    if (m_slotInfos[index]) m_slotInfos[index]->removeFromParent();
    m_slotHeroes[index] = nullptr;
    m_slotInfos[index] = nullptr;
}

int QMPrepareMenuBase::getInBattleHeroCount() const {
    int count = 0;
    for (int key = 1; key <= kSlots; ++key) {
        auto it = m_team.find(key);
        if (it != m_team.end() && it->second > 0) ++count;
    }
    return count;
}

int QMPrepareMenuBase::limit() const { return QMUpgradeFunc::calPlayerLimit(playerLevel()); }

// Free places open in index order until the limit is used up, and the rest are locked with falling
// numbers. With 6 places, a limit of 4 and heroes on keys 1 and 6, open is 2: keys 2 and 3 become
// empty, key 4 shows lock 2 and key 5 lock 1. Which places are locked thus depends on where the
// heroes stand.
void QMPrepareMenuBase::refreshGrid() {
    const int cap = limit();
    const int open = cap - getInBattleHeroCount();
    int lock = kSlots - cap;
    int given = 0;
    for (int i = 0; i < kSlots; ++i) {
        if (m_team[i + 1] > 0) {
            m_slots[i]->setState(SLOT_NORMAL);
        } else if (given < open) {
            m_slots[i]->setState(SLOT_EMPTY);
            ++given;
        } else {
            m_slots[i]->setState(SLOT_LOCKED);
            m_slots[i]->setLockTxt(lock);
            --lock;
        }
    }
}

void QMPrepareMenuBase::refreshSelectBar() {
    const int count = getInBattleHeroCount();
    // With no hero placed the start button is off, so an empty team can't be started from it.
    m_btnStart->setEnabled(count > 0);
    m_heroNum->setString(std::to_string(count) + "/" + std::to_string(limit()));

    const engine::Vec2 old = m_table->getContentOffset();
    // The offset is 0 at the start of the list and negative once scrolled, so this is the first
    // card in view: with cells of 100, say, an offset of -250 gives 2. Its id is copied before the
    // rebuild, to find the card again afterwards.
    const int first = static_cast<int>(-old.x / kCellSize);
    const std::vector<int>& ids = m_heroList.keys();
    const int kept = (first >= 1 && first < m_heroList.size()) ? ids[static_cast<size_t>(first)] : 0;

    // Highest level first; equal levels by id, so the list does not shuffle between refreshes.
    m_heroList.rebuild(
        [this](int id, const PBHero&) {
            // Heroes in the team are kept out of the list, so none can be placed twice.
            return std::none_of(m_team.begin(), m_team.end(), [id](const auto& slot) { return slot.second == id; });
        },
        [](const PBHero& a, const PBHero& b) {
            return a.level() != b.level() ? a.level() > b.level() : a.heroid() < b.heroid();
        });
    m_table->reloadData();
    // A list pulled beyond its start is not restored with a gap before the first card.
    m_table->setContentOffset(engine::Vec2(std::min(old.x, 0.0f), 0), false);
    // A hero returned to the list ahead of the remembered card pushes it one cell on. Moving the
    // offset by one cell too, in the example from -250 to -350, keeps the same cards in view. With
    // first = 0 nothing moves, so a hero returned at the very start shows up.
    if (first >= 1 && first + 1 < m_heroList.size() && ids[static_cast<size_t>(first) + 1] == kept) {
        m_table->setContentOffset(engine::Vec2(std::min(old.x - kCellSize, 0.0f), 0), false);
    }
}

void QMPrepareMenuBase::onBtnNextPage() {
    const float x = m_table->getContentOffset().x - kListWidth;
    // The offset stops at list width minus content width: a list of 1000 over 2500 of content ends
    // at -1500, with the last card at the right edge.
    m_table->setContentOffset(engine::Vec2(std::max(x, kListWidth - m_table->getContainerSize().width), 0), true);
}

void QMPrepareMenuBase::onBtnPrePage() {
    const float x = m_table->getContentOffset().x + kListWidth;
    m_table->setContentOffset(engine::Vec2(std::min(x, 0.0f), 0), true);
}

// --- the hero list ----------------------------------------------------------

int QMPrepareMenuBase::numberOfCellsInTableView(engine::ui::TableView*) { return m_heroList.size(); }

engine::Size QMPrepareMenuBase::tableCellSizeForIndex(engine::ui::TableView*, int) {
    return engine::Size(kCellSize, kCellSize);
}

engine::ui::TableViewCell* QMPrepareMenuBase::tableCellAtIndex(engine::ui::TableView*, int idx) {
    // An index without a hero, or a card that can't be made, gives a blank cell, which
    // tableCellHighlight ignores. The name "card" is the key by which tableCellHighlight and
    // onTouchMoved find the card.
    auto* cell = engine::ui::TableViewCell::create();
    if (const PBHero* hero = m_heroList.at(idx)) {
        if (QMHeroCardNode* card = QMHeroCardNode::create(hero)) {
            card->setPosition(engine::Vec2(kCellSize * 0.5f, kCellSize * 0.5f));
            cell->addChild(card, 0, "card");
        }
    }
    return cell;
}

// Left empty, as a card is noted in tableCellHighlight and placed only by dragging.
void QMPrepareMenuBase::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell*) {}

// Notes the card as a possible drag. m_sourceSlot stays -1, which tells onTouchMoved and
// onTouchEnded that the hero comes from the list.
void QMPrepareMenuBase::tableCellHighlight(engine::ui::TableView*, engine::ui::TableViewCell* cell) {
    auto* card = dynamic_cast<QMHeroCardNode*>(cell->getChildByName("card"));
    if (card == nullptr) return;
    m_dragHeroId = card->getHeroId();
    m_sourceCell = cell->getIdx();
}

// --- dragging ---------------------------------------------------------------

engine::Node* QMPrepareMenuBase::createDragHero(int heroId, const engine::Vec2& world) {
    engine::Node* figure = heroFigure(heroId);
    figure->setPosition(m_heroNode->convertToNodeSpace(world));
    // Order 3 lies above the standing figures and badges, whose orders are index % 3 and so at
    // most 2.
    m_heroNode->addChild(figure, 3);
    return figure;
}

// This lifts the locks too: isEnable then holds for every place, and a hero can be dropped on any
// of them until refreshGrid sets the states again.
void QMPrepareMenuBase::setSlotsNormal() {
    for (QMPrepareHeroSlot* slot : m_slots) slot->setState(SLOT_NORMAL);
}

// Only notes the hero under the finger; the team changes with the first move, so a plain tap
// leaves it alone. The first place in index order whose touch area holds the point ends the
// search, even if it is empty.
bool QMPrepareMenuBase::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 point = touch->getLocation();
    m_touchStart = point;
    const engine::Vec2 local = m_slotNode->convertToNodeSpace(point);
    for (int i = 0; i < kSlots; ++i) {
        if (!m_slots[i]->touchAreaContainPoint(local)) continue;
        if (m_team[i + 1] > 0) {
            m_sourceSlot = i;
            m_dragHeroId = m_team[i + 1];
        }
        break;
    }
    // Accepted even off the places, because a drag from the list needs the move and end events as
    // well.
    return true;
}

void QMPrepareMenuBase::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (m_dragHeroId < 1) return;
    const engine::Vec2 point = touch->getLocation();
    // The hero leaves m_team with the first move. That puts the team below its limit, so all
    // places may open as targets.
    if (m_sourceSlot >= 0 && m_dragHero == nullptr) {
        removeHeroInGrid(m_sourceSlot);
        m_dragHero = createDragHero(m_dragHeroId, point);
        setSlotsNormal();
    }
    if (m_sourceSlot == -1 && m_dragHero == nullptr) {
        // Until the finger has travelled more than kListDragStart up or down, the touch still
        // belongs to the list, so a sideways swipe scrolls it.
        if (std::fabs(point.y - m_touchStart.y) <= kListDragStart) return;
        m_table->cancelTouchTracking();
        if (engine::ui::TableViewCell* cell = m_table->cellAtIndex(m_sourceCell)) {
            // Hidden and not removed, since the hero stays in the list unless it is dropped on a
            // place.
            if (engine::Node* card = cell->getChildByName("card")) card->setVisible(false);
        }
        m_dragHero = createDragHero(m_dragHeroId, point);
        // With a full team the free places stay locked, so the card can only replace a standing
        // hero.
        if (getInBattleHeroCount() < limit()) setSlotsNormal();
    }
    if (m_dragHero == nullptr) return;
    m_dragHero->setPosition(m_heroNode->convertToNodeSpace(point));
    const engine::Vec2 local = m_slotNode->convertToNodeSpace(point);
    for (QMPrepareHeroSlot* slot : m_slots) {
        if (!slot->isEnable()) continue;
        const int state = slot->putAreaContainPoint(local) ? SLOT_HIGHLIGHTED : SLOT_NORMAL;
        // setState restarts the animation, so it is called on a change and not with every move.
        if (slot->getState() != state) slot->setState(state);
    }
}

void QMPrepareMenuBase::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (m_dragHeroId > 0 && m_dragHero != nullptr) {
        const engine::Vec2 local = m_slotNode->convertToNodeSpace(touch->getLocation());
        int target = -1;
        for (int i = 0; i < kSlots && target < 0; ++i) {
            // Dropping goes by the cell alone, without the extra height that counts when a hero is
            // picked up.
            if (m_slots[i]->isEnable() && m_slots[i]->putAreaContainPoint(local)) target = i;
        }
        if (target >= 0) {
            // The target's hero moves to the source place first, because the next call overwrites
            // its entry. Hero 7 dragged from key 1 onto hero 9 at key 2 leaves 9 at key 1 and 7 at
            // key 2. On its own place the key is already 0, so nothing is swapped. A card from the
            // list simply replaces the hero there.
            if (m_sourceSlot >= 0 && m_team[target + 1] > 0) setHeroInGrid(m_sourceSlot, m_team[target + 1]);
            setHeroInGrid(target, m_dragHeroId);
        }
        // A hero dropped outside the places leaves the team, as target -1 differs from its source.
        // Putting it back on its own place, or dropping a list card outside, changes nothing and
        // sends nothing.
        const bool changed = (m_sourceSlot >= 0 && target != m_sourceSlot) || (m_sourceSlot == -1 && target >= 0);
        if (changed) saveTeam();
        afterTeamEdit();
        m_dragHero->removeFromParent();
        m_dragHero = nullptr;
    }
    // -1 means no drag; a leftover id would make the next move lift a hero nobody touched.
    m_dragHeroId = -1;
    m_sourceSlot = -1;
    m_sourceCell = -1;
}

void QMPrepareMenuBase::cancelDrag() {
    // A cancelled touch drops nothing: a hero taken from a place goes back to it.
    if (m_dragHero != nullptr) {
        // onTouchMoved had set the key to 0, so this restores m_team as well as the figure. The
        // team ends as it began and nothing is sent.
        if (m_sourceSlot >= 0 && m_dragHeroId > 0) setHeroInGrid(m_sourceSlot, m_dragHeroId);
        m_dragHero->removeFromParent();
        m_dragHero = nullptr;
        afterTeamEdit();
    }
    m_dragHeroId = -1;
    m_sourceSlot = -1;
    m_sourceCell = -1;
}

// --- the server -------------------------------------------------------------

int64_t QMPrepareMenuBase::teamPower() const {
    int64_t power = 0;
    for (const auto& [key, heroId] : m_team) {
        if (heroId > 0) power += PlayerNetData::getInstance()->getHeroValue(heroId).power;
    }
    return power;
}

void QMPrepareMenuBase::saveTeam() {
    auto body = std::make_unique<pb::ReqChangeTeamData>();
    pb::PBTeam* team = body->mutable_teaminfo();
    team->set_teamtype(kind_.teamType);
    team->set_teamidx(1);
    // Empty places go along as 0, so the message names all keys. The stored team is not touched
    // until the reply.
    for (const auto& [key, heroId] : m_team) (*team->mutable_slots())[key] = heroId;
    team->set_teamce(teamPower());
    team->set_isselected(true);
    HttpTool::getInstance()->send(pb::ReqChangeTeam, std::move(body), true);
}

void QMPrepareMenuBase::onGetChangeTeam(const QMHttpResponse& response) {
    PlayerNetData* player = PlayerNetData::getInstance();
    pb::PBTeam* saved = savedTeam();
    if (response.rstCode == 0) {
        // A player without a saved team yet gets one: the server now holds it.
        if (saved == nullptr) {
            saved = &(kind_.teamType == TEAM_PVP ? player->m_PvpTeams : player->m_StoryTeams)[1];
            saved->set_teamtype(kind_.teamType);
            saved->set_teamidx(1);
            saved->set_isselected(true);
        }
        // Zeros are copied too; otherwise an emptied place would keep its former hero in the
        // stored team.
        for (const auto& [key, heroId] : m_team) (*saved->mutable_slots())[key] = heroId;
        saved->set_teamce(teamPower());
        if (kind_.topShowsSavedTeam) refrestTop();
        return;
    }
    // Refused: back to the team the server keeps.
    for (int key = 1; key <= kSlots; ++key) {
        int savedId = 0;
        if (saved != nullptr) {
            auto it = saved->slots().find(key);
            // A stored hero the player doesn't have counts as none, as in onOpen.
            if (it != saved->slots().end() && player->getHero(it->second) != nullptr) savedId = it->second;
        }
        // Places that already agree keep their figure, so its idle animation doesn't start over.
        if (savedId == m_team[key]) continue;
        if (savedId < 1) {
            removeHeroInGrid(key - 1);
        } else {
            setHeroInGrid(key - 1, savedId);
        }
    }
    afterTeamEdit();
}

void QMPrepareMenuBase::onGetUserHero(const QMHttpResponse& response) {
    if (response.rstCode == 0) refreshSelectBar();
}

void QMPrepareMenuBase::onBtnStartCallback() {
    // Below the limit a dialog asks first, and only its OK callback goes on to sendStart. If the
    // dialog can't be made, nothing is started.
    if (getInBattleHeroCount() < limit()) {
        QMCommonDialog* confirm = QMCommonDialog::create(1);
        if (confirm == nullptr) return;
        confirm->setContent(kNotFull);
        confirm->setOkCallBack([this] { sendStart(); });
        addChild(confirm, 100);
        return;
    }
    sendStart();
}

// Points into the player's data, so what onGetChangeTeam writes through it changes the stored team
// itself. It can be null, which callers have to check.
pb::PBTeam* QMPrepareMenuBase::savedTeam() const { return PlayerNetData::getInstance()->getTeam(kind_.teamType, 1); }
