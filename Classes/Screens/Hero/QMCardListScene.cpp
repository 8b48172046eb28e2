/*
 * Runs the hero list: four tabs over one pooled table, plus the windows a tapped card leads to.
 * calHeroList sorts all heroes and splits them by attack range, setTargetHeroType points
 * m_currentList at one of these lists, and the table reads its count and ids through that pointer.
 * A tap opens the detail menu, asks the server to unlock the hero or shows its info popup. The
 * list is hidden meanwhile, and is sorted again when the menu or an unlock popup closes.
 */
#include "Classes/Screens/Hero/QMCardListScene.h"

#include "Classes/BattleScene/HeroCard/QMHeroInfoLayer.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMHeroInfo.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Foundation/Widgets/QMBackgroudLayer.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Screens/Hero/QMCardHouseInfoMenu.h"
#include "Classes/Screens/Hero/QMCardListCardNode.h"
#include "Classes/Screens/Hero/QMHeroFragRule.h"
#include "engine/app/actions/FadeTo.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TableView.h"
#include "message.pb.h"

#include <algorithm>
#include <memory>

namespace {

namespace pb = VevovOveDede::HttpMessage;

constexpr float kTabFade = 0.3f;
// In tab order, 1 to 4. Each name is part of three node names, for instance sp_cl_tab_all,
// sp_cl_tab_all_off and btn_tab_all.
const char* const kTabNames[4] = {"all", "jinzhan", "zhongcheng", "yuancheng"};

} // namespace

QMCardListScene* QMCardListScene::createScene() { return engine::makeAutoreleased<QMCardListScene>(); }

// The table is a child node and is released by the base class after the members, m_grid among
// them, are gone. It is detached first so that it keeps no pointer to them.
QMCardListScene::~QMCardListScene() {
    removeObservers();
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

bool QMCardListScene::init() {
    if (!engine::Scene::init()) return false;
    // Drawn at -1, behind the layout; the scene works without it.
    if (auto* background = QMBackgroudLayer::create()) addChild(background, -1);
    m_layout = engine::LayoutReader::createNode(kLayoutFile);
    LayoutNodes nodes(m_layout, kLayoutFile);
    engine::Node* top = nodes.find("TopPanel");
    m_btnReturn = nodes.find<engine::ui::Button>("btn_return", top);
    engine::Node* left = nodes.find("LeftPanel");
    for (int i = 0; i < 4; ++i) {
        const std::string name = kTabNames[i];
        m_tabOn[i] = nodes.find<engine::Sprite>("sp_cl_tab_" + name, left);
        m_tabOff[i] = nodes.find<engine::Sprite>("sp_cl_tab_" + name + "_off", left);
        m_tabButtons[i] = nodes.find<engine::ui::Button>("btn_tab_" + name, left);
    }
    engine::Node* right = nodes.find("RightPanel");
    m_panelTable = nodes.find<engine::ui::Layout>("PanelTable", right);
    if (!nodes.complete()) return false;
    addChild(m_layout);
    m_btnReturn->addClickEventListener([this](engine::Ref*) { onBtnReturnClick(); });
    for (int i = 0; i < 4; ++i) {
        // The tag carries the tab number, counted from 1, so the four buttons can share one
        // handler.
        m_tabButtons[i]->setTag(i + 1);
        m_tabButtons[i]->addClickEventListener(
            [this](engine::Ref* sender) { onClickTab(static_cast<engine::Node*>(sender)->getTag()); });
    }

    // The count is asked through m_currentList, which is null until a tab is chosen and then gives
    // 0. Cards start with id 0 and get their hero in fillCard.
    m_grid = std::make_unique<QMPooledGridSource<QMCardListCardNode>>(
        QMGridTableSource::Layout{5, engine::Size(1135, 305), engine::Vec2(110, 152), 228.0f},
        [this] { return m_currentList ? static_cast<int>(m_currentList->size()) : 0; },
        [this](QMCardListCardNode* card, int index) { fillCard(card, index); },
        QMPooledGridSource<QMCardListCardNode>::RecycleFn(), [] { return QMCardListCardNode::create(0); });
    m_table = m_grid->createTable(engine::Size(1135, 646));
    if (!m_table) return false;
    m_table->setSwallowTouches(false);
    m_panelTable->addChild(m_table);
    // The lists must exist before a tab is chosen, since choosing one reloads the table at once.
    calHeroList();
    setTargetHeroType(1);
    // Decided once, here: a guide running at this moment keeps the table from taking touches.
    m_table->setTouchEnabled(!QMGuideState::isInGuide());
    return true;
}

void QMCardListScene::onEnter() {
    engine::Scene::onEnter();
    // The flag keeps a second onEnter from registering the observer twice.
    if (observing_) return;
    ObserverCenter::getInstance()->addServerObserver(this, &QMCardListScene::onReqUnlockHero, pb::OnReqUnlockHero, 0);
    observing_ = true;
}

void QMCardListScene::onExit() {
    removeObservers();
    engine::Scene::onExit();
}

// Called from both onExit and the destructor; the flag makes the second call do nothing.
void QMCardListScene::removeObservers() {
    if (!observing_) return;
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqUnlockHero);
    observing_ = false;
}

void QMCardListScene::onBtnReturnClick() { QMUIManager::getInstance()->EnterMainMenu(); }

void QMCardListScene::onClickTab(int tab) { setTargetHeroType(tab); }

// Ranges 1 to 3 match atkRange, anything else means all heroes. The result refers to a member that
// calHeroList clears and refills in place, so a pointer to it stays valid across a rebuild.
const std::vector<int>& QMCardListScene::getRangeHeroes(int range) const {
    switch (range) {
        case 1: return m_meleeHeroes;
        case 2: return m_middleHeroes;
        case 3: return m_longRangeHeroes;
        default: return m_allHeroes;
    }
}

void QMCardListScene::setTargetHeroType(int tab) {
    // Choosing the current tab again does nothing, not even a reload. Code that rebuilds the lists
    // therefore has to call reloadData itself.
    if (tab == m_currentTab || tab < 1 || tab > 4) return;
    engine::Sprite* newOn = m_tabOn[tab - 1];
    engine::Sprite* newOff = m_tabOff[tab - 1];
    // A change of tab cross-fades the old and new sprites; the very first choice has no old tab
    // and sets the opacity directly.
    if (m_currentTab != 0) {
        m_tabOff[m_currentTab - 1]->runAction(engine::FadeTo::create(kTabFade, 255));
        m_tabOn[m_currentTab - 1]->runAction(engine::FadeTo::create(kTabFade, 0));
        newOn->runAction(engine::FadeTo::create(kTabFade, 255));
        newOff->runAction(engine::FadeTo::create(kTabFade, 0));
    } else {
        newOn->setOpacity(255);
        newOff->setOpacity(0);
    }
    m_currentTab = tab;
    // Tabs are one ahead of ranges: tab 3 takes range 2, the middle heroes.
    m_currentList = &getRangeHeroes(tab - 1);
    m_table->reloadData();
}

// Team members come first, then the other owned heroes, then the rest. Owned heroes go by higher
// rarity, then higher level, so rarity 4 at level 10 stands before rarity 3 at level 50. Those not
// owned go by readiness to summon, then by smaller id. Two equal heroes give false both ways, as
// the sort requires.
bool QMCardListScene::comesBefore(int a, int b) {
    PlayerNetData* player = PlayerNetData::getInstance();
    PlayerNetDataHelper* helper = PlayerNetDataHelper::getInstance();
    const bool teamA = helper->teamHasHero(TEAM_STORY, 1, a);
    const bool teamB = helper->teamHasHero(TEAM_STORY, 1, b);
    if (teamA != teamB) return teamA;
    const auto* heroA = player->getHero(a);
    const auto* heroB = player->getHero(b);
    if ((heroA != nullptr) != (heroB != nullptr)) return heroA != nullptr;
    // Past the check above, both heroes are owned or neither is, so testing one is enough.
    if (heroA) {
        auto* table = QMDataManager::getInstance()->m_HeroInfo.get();
        const Hero_Info* rowA = table->getInfoById(a);
        const Hero_Info* rowB = table->getInfoById(b);
        // A hero without a table row counts as rarity 0.
        const int rareA = rowA ? rowA->rare : 0;
        const int rareB = rowB ? rowB->rare : 0;
        if (rareA != rareB) return rareA > rareB;
        return heroA->level() > heroB->level();
    }
    const bool readyA = QMHeroFragRule::isReadyToSummon(a);
    const bool readyB = QMHeroFragRule::isReadyToSummon(b);
    if (readyA != readyB) return readyA;
    return a < b;
}

void QMCardListScene::calHeroList() {
    m_allHeroes.clear();
    m_meleeHeroes.clear();
    m_middleHeroes.clear();
    m_longRangeHeroes.clear();
    const auto& rows = QMDataManager::getInstance()->m_HeroInfo->getAll();
    for (const auto& entry : rows) m_allHeroes.push_back(entry.first);
    // Owned heroes of equal rarity and level compare equal; starting from the id order keeps them stable.
    std::sort(m_allHeroes.begin(), m_allHeroes.end());
    std::stable_sort(m_allHeroes.begin(), m_allHeroes.end(), comesBefore);
    // The range lists are filled from the sorted list and so inherit its order. A hero whose
    // atkRange is not 1, 2 or 3 appears under the first tab only.
    for (int id : m_allHeroes) {
        const Hero_Info* row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(id);
        if (!row) continue;
        if (row->atkRange == 1) m_meleeHeroes.push_back(id);
        if (row->atkRange == 2) m_middleHeroes.push_back(id);
        if (row->atkRange == 3) m_longRangeHeroes.push_back(id);
    }
    m_ownedCount = static_cast<int>(PlayerNetData::getInstance()->m_Heroes.size());
}

void QMCardListScene::fillCard(QMCardListCardNode* card, int index) {
    const int heroId = (*m_currentList)[index];
    card->setHeroId(heroId);
    // Setting the callback on every fill replaces the one from the card's previous hero, so a tap
    // acts on the hero now shown.
    card->setClickCallback([this, card, heroId] { onCardClick(card, heroId); });
}

// An owned hero opens the detail menu, one with enough fragments is requested from the server, and
// any other gets the popup. The request changes nothing here; the hero is added when the reply
// arrives.
void QMCardListScene::onCardClick(QMCardListCardNode* card, int heroId) {
    if (!card->getIsLock()) {
        openInfoMenu(heroId);
    } else if (card->getIsFull()) {
        auto body = std::make_unique<pb::ReqUnlockHeroData>();
        body->set_heroid(heroId);
        HttpTool::getInstance()->send(pb::ReqUnlockHero, std::move(body), true);
    } else {
        showHeroPopup(heroId, false);
    }
}

// A pausing hide also runs the layout's onExit by hand, so it must be matched by showLayout(true),
// which runs onEnter. The popup uses the pausing pair, the detail menu the plain one.
void QMCardListScene::hideLayout(bool pause) {
    m_layout->setVisible(false);
    if (pause) m_layout->onExit();
}

void QMCardListScene::showLayout(bool resume) {
    m_layout->setVisible(true);
    if (resume) m_layout->onEnter();
}

void QMCardListScene::showHeroPopup(int heroId, bool unlock) {
    QMHeroInfoLayer* popup = QMHeroInfoLayer::create(heroId);
    if (!popup) return;
    if (unlock) popup->playUnlockAni(false);
    // Added to the scene and not to m_layout, so it stays visible while the layout is hidden.
    addChild(popup);
    popup->setCloseCallBack([this, unlock] {
        // Only an unlock changes who is owned, so only then are the lists rebuilt, and before the
        // reload that reads them.
        if (unlock) {
            calHeroList();
            m_table->reloadData();
        }
        showLayout(true);
    });
    hideLayout(true);
}

void QMCardListScene::openInfoMenu(int heroId) {
    // The menu is created on first use and kept, so its close callback is set just once. That
    // callback always sorts again, because the order depends on levels and the team.
    if (!m_infoMenu) {
        m_infoMenu = QMCardHouseInfoMenu::create();
        if (!m_infoMenu) return;
        addChild(m_infoMenu);
        m_infoMenu->setAfterCloseCallback([this] {
            showLayout(false);
            calHeroList();
            m_table->reloadData();
        });
    }
    hideLayout(false);
    m_infoMenu->SetInfo(heroId);
    m_infoMenu->open();
}

void QMCardListScene::onReqUnlockHero(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* reply = response.body<pb::OnReqUnlockHeroData>();
    if (!reply) return;
    // The player's data is updated before the popup opens, since closing the popup rebuilds the
    // list from it. The fragment count is what remains and is not subtracted: with 35 held and a
    // reply of 5, 5 is stored.
    PlayerNetData* player = PlayerNetData::getInstance();
    player->addHero(reply->heroinfo());
    player->setFrag(reply->leftfrag().heroid(), reply->leftfrag().count());
    showHeroPopup(reply->heroinfo().heroid(), true);
}

// Saves tab, hero and panel in the order setSceneState reads them; the last two are 0 while the
// menu is closed.
SceneState QMCardListScene::getSceneState() {
    const bool menuOpen = m_infoMenu && m_infoMenu->isOpen();
    return SceneState{kSceneName,
                      {m_currentTab, menuOpen ? m_infoMenu->getHeroId() : 0, menuOpen ? m_infoMenu->getPanel() : 0}};
}

void QMCardListScene::setSceneState(const std::vector<int>& state) {
    // Missing entries read as 0, and 0 leaves that part alone: a state of just {3} restores the
    // tab and opens no menu.
    const auto at = [&state](size_t i) { return i < state.size() ? state[i] : 0; };
    if (at(0) != 0) setTargetHeroType(at(0));
    if (at(1) != 0) {
        openInfoMenu(at(1));
        // The panel can be switched only once the menu exists, and m_infoMenu is still null if
        // creating it failed.
        if (at(2) != 0 && m_infoMenu) m_infoMenu->SwitchPanel(at(2));
    }
}
