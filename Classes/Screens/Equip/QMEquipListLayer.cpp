/*
 * Builds the list of equipment uids for the current mode, sorts it and shows it through a pooled
 * table. A mode setter stores what the filter needs and calls refreshList(), which rebuilds m_list
 * and reloads the table, and the table then pulls each visible piece through fillIcon().
 * m_selected and m_highlightUid hold the state by uid, so it survives the reuse of icons, while
 * m_iconsOnScreen finds the icon to repaint at once. init() must have succeeded before a mode is
 * set, because the setters use the drop-down and the table.
 */
#include "Classes/Screens/Equip/QMEquipListLayer.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMEquipmentInfo.h"
#include "Classes/Data/QMHeroInfo.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Proto/MessageIds.h"
#include "Classes/Screens/Equip/QMEquipIconNode.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TextBase.h"
#include "message.pb.h"

#include <algorithm>
#include <tuple>

namespace {

namespace pb = VevovOveDede::HttpMessage;

constexpr float kOptionHeight = 40.0f;

// A piece without a table row counts as rarity 0, so comparisons still have a value to work with.
int rarityOf(const pb::PBEquip& equip) {
    const Equipment_Info* row = QMDataManager::getInstance()->m_EquipmentInfo->getInfoById(equip.equipid());
    return row ? row->rare : 0;
}

} // namespace

QMEquipListLayer* QMEquipListLayer::create() { return engine::makeAutoreleased<QMEquipListLayer>(); }

// Leaving the stage normally removes the observers already; observing_ then makes this second call
// do nothing.
QMEquipListLayer::~QMEquipListLayer() {
    removeObservers();
    // The table outlives this layer only inside the autorelease pool; it must not call back.
    if (m_table) {
        // m_grid, which made the table, is a member and is destroyed right after this body.
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

bool QMEquipListLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    LayoutNodes nodes(root, kLayoutFile);
    m_panel = nodes.find<engine::ui::Layout>("Panel");
    m_panelEquip = nodes.find<engine::ui::Layout>("PanelEquip");
    engine::Node* order = nodes.find("NodeOrder");
    m_btnOrder = nodes.find<engine::ui::Button>("btn_order", order);
    m_lblOrder = nodes.find<engine::ui::TextBase>("lbl_order", order);
    m_dropdown = nodes.find<engine::ui::ImageView>("img_dropdown", order);
    // The node itself is not used; looking it up makes complete() cover it as well.
    nodes.find("img_black_bg");
    if (!nodes.complete()) return false;
    addChild(root);

    m_panel->setTouchEnabled(true);
    // The panel lets touches through, so the same touch can clear the old highlight here and still
    // reach an icon.
    m_panel->setSwallowTouches(false);
    m_panel->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::BEGAN) return;
        // The icon is found by m_highlightUid, so it must be repainted before the uid is cleared.
        unHighlight();
        m_highlightUid.clear();
        m_dropdown->setVisible(false);
    });
    m_btnOrder->addClickEventListener([this](engine::Ref*) { onBtnOrderClick(); });
    m_dropdown->setVisible(false);

    // The grid owns no data: it asks for the count, has an icon filled for an index, and reports
    // an icon that leaves the screen.
    m_grid = std::make_unique<QMPooledGridSource<QMEquipIconNode>>(
        QMGridTableSource::Layout{4, engine::Size(425, 95), engine::Vec2(55, 45), 105.0f},
        [this] { return m_list.size(); },
        [this](QMEquipIconNode* icon, int index) { fillIcon(icon, index); },
        [this](QMEquipIconNode* icon) {
            // The entry goes only if it points to this very icon; another icon with the same uid
            // leaves it alone. The icon must still carry its old uid at this point.
            auto it = m_iconsOnScreen.find(icon->getUID());
            if (it != m_iconsOnScreen.end() && it->second == icon) m_iconsOnScreen.erase(it);
        });
    m_table = m_grid->createTable(engine::Size(490, 510));
    if (!m_table) return false;
    m_table->setSwallowTouches(false);
    m_table->setTouchEnabled(!QMGuideState::isInGuide());
    m_panelEquip->addChild(m_table);
    return true;
}

void QMEquipListLayer::onEnter() {
    engine::Layer::onEnter();
    // Guards against registering the same handlers twice.
    if (observing_) return;
    auto* hub = ObserverCenter::getInstance();
    // Wearing, auto-equipping and enhancing share one handler that rebuilds the whole list. The
    // lock and fetch replies have their own, because they keep the selection.
    hub->addServerObserver(this, &QMEquipListLayer::onReqChangeEquip, pb::OnReqChangeEquip, 0);
    hub->addServerObserver(this, &QMEquipListLayer::onReqChangeEquip, pb::OnReqAutoEquip, 0);
    hub->addServerObserver(this, &QMEquipListLayer::onReqChangeEquip, pb::OnReqEnhanceEquip, 0);
    hub->addServerObserver(this, &QMEquipListLayer::onReqLockEquip, pb::OnReqLockEquip, 0);
    hub->addServerObserver(this, &QMEquipListLayer::onReqGetUserEquip, pb::OnReqGetUserEquip, 0);
    observing_ = true;
}

void QMEquipListLayer::onExit() {
    removeObservers();
    engine::Layer::onExit();
}

// Must name the same five ids as onEnter().
void QMEquipListLayer::removeObservers() {
    if (!observing_) return;
    auto* hub = ObserverCenter::getInstance();
    for (int id : {pb::OnReqChangeEquip, pb::OnReqAutoEquip, pb::OnReqEnhanceEquip, pb::OnReqLockEquip,
                   pb::OnReqGetUserEquip})
        hub->removeServerObserver(this, id);
    observing_ = false;
}

// The fields are set before refreshList(), since the filter reads them. The chosen order is not
// reset and carries over from one mode to the next.
void QMEquipListLayer::setMode1(int heroId, EquipType slot) {
    m_mode = 1;
    m_heroId = heroId;
    m_slot = slot;
    refreshOrderOptions();
    refreshList();
}

void QMEquipListLayer::setMode2() {
    m_mode = 2;
    refreshOrderOptions();
    refreshList();
}

void QMEquipListLayer::setMode3(const std::string& targetUid) {
    m_mode = 3;
    m_targetUid = targetUid;
    refreshOrderOptions();
    refreshList();
}

// Drops the selection and the highlight along with the old list. The reload comes last because the
// grid reads its count and uids from m_list.
void QMEquipListLayer::refreshList() {
    calEquipList();
    m_table->reloadData();
}

void QMEquipListLayer::refreshOrderOptions() {
    // The options live in a holder of their own: the image's picture is a child of it too.
    if (m_options) m_options->removeFromParent();
    m_options = engine::Node::create();
    m_dropdown->addChild(m_options);
    m_orderTexts.clear();
    // Another mode leaves no texts, so the menu is empty and setOrder() refuses every new order.
    if (m_mode >= 1 && m_mode <= 3) m_orderTexts = {"获得顺序", "品质", "等级"};
    const int count = static_cast<int>(m_orderTexts.size());
    // Lets the size set next hold instead of the picture's own. Three options give a height of 3 *
    // 40 + 38 = 158.
    m_dropdown->ignoreContentAdaptWithSize(false);
    m_dropdown->setContentSize(engine::Size(134, count * kOptionHeight + 38));
    auto* menu = engine::ui::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    m_options->addChild(menu);
    for (int i = 0; i < count; ++i) {
        // Counts down from the top: with three options the rows sit at 113, 73 and 33.
        const float y = count * kOptionHeight - 7 - kOptionHeight * i;
        auto* item = engine::ui::MenuItem::create([this, i](engine::Ref*) { onOptionMenuCallback(i); });
        item->setContentSize(engine::Size(132, kOptionHeight));
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        item->setPosition(engine::Vec2(67, y));
        item->setTag(i);
        menu->addChild(item);
        auto* label = engine::Label::createWithTTF(m_orderTexts[i], "fonts/heiti.ttf", 20);
        // If the label cannot be made, the option has no text but its menu item still takes the
        // tap.
        if (label) {
            label->enableOutline(engine::Color4B(56, 29, 22, 255), 1);
            label->setPosition(engine::Vec2(64, y));
            m_options->addChild(label);
        }
        // Dividers go between options only: with three options at 93 and 53, none below the last.
        if (i + 1 < count) {
            if (auto* line = engine::Sprite::createWithSpriteFrameName("ci_line.png")) {
                line->setScale(0.35f, 0.5f);
                line->setPosition(engine::Vec2(64, y - 20));
                m_options->addChild(line);
            }
        }
    }
}

void QMEquipListLayer::onBtnOrderClick() { m_dropdown->setVisible(true); }

// Closes the drop-down even when the current order is picked again and setOrder() returns early.
void QMEquipListLayer::onOptionMenuCallback(int option) {
    setOrder(option);
    m_dropdown->setVisible(false);
}

// Sorts the existing list instead of rebuilding it, so the selection and the highlight stay. The
// valid range comes from the option texts, so a mode must be set before a new order is accepted.
void QMEquipListLayer::setOrder(int order) {
    if (order == m_order) return;
    if (order < 0 || order >= static_cast<int>(m_orderTexts.size())) return;
    m_order = order;
    m_lblOrder->setString(m_orderTexts[order]);
    sortEquipList();
    m_table->reloadData();
}

// Clears the selection and the highlight first; a caller that wants to keep them must save them
// before the call. It does not reload the table, which leaves room to restore them.
void QMEquipListLayer::calEquipList() {
    m_selected.clear();
    m_highlightUid.clear();
    auto* data = QMDataManager::getInstance();
    // Stays null for an unknown hero, and mode 1 then lists nothing.
    const Hero_Info* hero = m_mode == 1 ? data->m_HeroInfo->getInfoById(m_heroId) : nullptr;
    const int order = m_order;
    m_list.rebuild(
        [this, data, hero](const std::string& uid, const PBEquip& equip) {
            const Equipment_Info* row = data->m_EquipmentInfo->getInfoById(equip.equipid());
            // Without a row there is no type or attack type to compare, so the piece is left out
            // in every mode.
            if (!row) return false;
            switch (m_mode) {
                // A heroid of 0 means that nobody wears the piece.
                case 1: return row->type == m_slot && equip.heroid() == 0 && hero && row->atkType == hero->atkType;
                case 2: return true;
                // The target cannot be fed to itself. Locked pieces are listed too, but
                // setIconSelected() refuses them.
                case 3: return equip.heroid() == 0 && uid != m_targetUid;
                default: return false;
            }
        },
        [order](const PBEquip& a, const PBEquip& b) { return comesBefore(order, a, b); });
}

// A strict order, as sorting needs: a piece never comes before itself. Take A with rarity 3 and
// level 10, and B with rarity 4 and level 5: by quality B is first, by level A is. The acquisition
// time is negated so that the later one gives the smaller key: 200 becomes -200 and sorts before
// -100.
bool QMEquipListLayer::comesBefore(int order, const PBEquip& a, const PBEquip& b) {
    // Later acquisitions first, the uid as the last tie-break so the order never depends on the map.
    const auto gotKey = [](const PBEquip& e) { return std::make_tuple(-static_cast<int64_t>(e.gottime()), e.uid()); };
    switch (order) {
        case OrderQuality:
            if (rarityOf(a) != rarityOf(b)) return rarityOf(a) > rarityOf(b);
            if (a.level() != b.level()) return a.level() > b.level();
            break;
        case OrderLevel:
            if (a.level() != b.level()) return a.level() > b.level();
            if (rarityOf(a) != rarityOf(b)) return rarityOf(a) > rarityOf(b);
            break;
        // The order of acquisition needs no key of its own; like the ties above, it falls through
        // to the final comparison.
        default: break;
    }
    return gotKey(a) < gotKey(b);
}

// Uses the same comparison as calEquipList(), so a new sort and a rebuild give the same order.
void QMEquipListLayer::sortEquipList() {
    if (m_mode < 1 || m_mode > 3) return;
    const int order = m_order;
    m_list.sort([order](const PBEquip& a, const PBEquip& b) { return comesBefore(order, a, b); });
}

// Icons are reused, so the highlight must be written whether on or off, or a recycled icon would
// show the state of its former piece.
void QMEquipListLayer::fillIcon(QMEquipIconNode* icon, int index) {
    const std::string& uid = m_list.keys()[static_cast<size_t>(index)];
    icon->setUID(uid);
    icon->setClickCallBack([this](QMEquipIconNode* tapped) { onIconClick(tapped); });
    icon->setHighlight(!m_highlightUid.empty() && uid == m_highlightUid);
    if (m_mode == 3) icon->setSelected(m_selected.count(uid) > 0);
    m_iconsOnScreen.try_emplace(uid, icon);
}

// Null for a piece that is scrolled out of view, which callers must expect.
QMEquipIconNode* QMEquipListLayer::iconOnScreen(const std::string& uid) const {
    auto it = m_iconsOnScreen.find(uid);
    return it == m_iconsOnScreen.end() ? nullptr : it->second;
}

// Repaints only; m_highlightUid stays as it is, and the caller clears or replaces it.
void QMEquipListLayer::unHighlight() {
    if (QMEquipIconNode* icon = iconOnScreen(m_highlightUid)) icon->setHighlight(false);
}

// The old highlight goes first, so tapping the same icon again leaves it lit. The callback runs
// last and already sees the new uid.
void QMEquipListLayer::onIconClick(QMEquipIconNode* icon) {
    unHighlight();
    icon->setHighlight(true);
    m_highlightUid = icon->getUID();
    if (m_iconCallback) m_iconCallback(icon);
}

// Changes the set even when the icon is off screen; fillIcon() shows the mark once the piece
// scrolls in. Locked or no longer owned pieces are refused in both directions, and repeating a
// state does nothing.
void QMEquipListLayer::setIconSelected(const std::string& uid, bool on) {
    if (m_mode != 3) return;
    const PBEquip* equip = PlayerNetData::getInstance()->getEquip(uid);
    if (!equip || equip->islock()) return;
    QMEquipIconNode* icon = iconOnScreen(uid);
    if (on) {
        if (!m_selected.insert(uid).second) return;
        if (icon) icon->setSelected(true);
    } else {
        if (m_selected.erase(uid) == 0) return;
        if (icon) icon->setSelected(false);
    }
}

void QMEquipListLayer::onReqChangeEquip(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    refreshList();
}

void QMEquipListLayer::onReqLockEquip(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* reply = response.body<pb::OnReqLockEquipData>();
    if (!reply) return;
    QMEquipIconNode* icon = iconOnScreen(reply->uid());
    if (icon) icon->setLock(reply->islock());
    // The order of the tests matters: the piece leaves the selection even when it has no icon on
    // screen, since the icon is tested after the erase.
    if (m_mode == 3 && reply->islock() && m_selected.erase(reply->uid()) > 0 && icon) icon->setSelected(false);
}

// Saves the selection and the highlight because calEquipList() clears both, then puts back what is
// still listed. With a and b selected and a new list of b and c, only b stays selected. The reload
// comes after that, so that fillIcon() paints the restored state.
void QMEquipListLayer::onReqGetUserEquip(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const std::unordered_set<std::string> selected = std::move(m_selected);
    const std::string highlight = m_highlightUid;
    calEquipList();
    const std::vector<std::string>& listed = m_list.keys();
    const auto isListed = [&listed](const std::string& uid) {
        return std::find(listed.begin(), listed.end(), uid) != listed.end();
    };
    for (const std::string& uid : selected) {
        if (isListed(uid)) m_selected.insert(uid);
    }
    if (isListed(highlight)) m_highlightUid = highlight;
    m_table->reloadData();
}
