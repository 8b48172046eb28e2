/*
 * Lets the player pick a dungeon and then a difficulty, using two layers of one layout of which
 * one is visible at a time. init() resolves the nodes, wires the buttons, shows page 1 and fills
 * its panels. Choosing a dungeon stores it in m_type, turns to page 2 and fills that page from the
 * type; choosing a difficulty reads m_type again to find the table row and enter the battle.
 * m_page decides whether the return button goes back a page or leaves the screen.
 */
#include "Classes/Screens/Dungeon/QMFBScene.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMStageDungeonInfo.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Ui/QMTopLabelNode.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "message.pb.h"

#include <string>

namespace {

// The order gives the index into m_panels: 0 is wired and filled as the gold dungeon, 1 as the
// experience dungeon, and 2 is hidden.
constexpr std::array<const char*, 3> kPanelNames = {"GoldFB", "ExpFB", "MatFB"};

// Missing base info counts as level 0, which closes every gate above 0 but leaves the gold
// dungeon, whose gate is 0, open.
int playerLevel() {
    const auto& info = PlayerNetData::getInstance()->m_BaseInfo;
    return info ? info->level() : 0;
}

int storyPower() {
    const auto* power = PlayerNetData::getInstance()->getPower(POWER_STORY);
    return power ? power->count() : 0;
}

// Each dungeon has its own daily counter. Any type other than DUNGEON_EXP falls to the first
// counter, just as gatesOf() gives it the first set of gates.
DailyLimitType counterOf(DungeonType type) { return type == DUNGEON_EXP ? DAILY_DUNGEON_2 : DAILY_DUNGEON_1; }

// Returns null both when the table is not loaded and when it has no such row, so callers need just
// one check.
const StageDungeon_Info* rowOf(int type, int difficult) {
    const auto& table = QMDataManager::getInstance()->m_StageDungeonInfo;
    return table ? table->getDungeonInfo(type, difficult) : nullptr;
}

} // namespace

// The values are minimum player levels, and reaching the level is enough: at level 10 the
// experience dungeon opens with its first difficulty, while in the gold dungeon the second one
// opens.
QMFBScene::Gates QMFBScene::gatesOf(DungeonType type) {
    if (type == DUNGEON_EXP) return {10, 20, 30};
    return {0, 10, 20};
}

engine::Scene* QMFBScene::createScene() { return create(); }

QMFBScene* QMFBScene::create() { return engine::makeAutoreleased<QMFBScene>(); }

bool QMFBScene::init() {
    if (!Scene::init()) return false;
    setName(kSceneName); // the navigator's name, which the road player and the logs go by
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);

    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* top = nodes.find("PanelTop");
    engine::Node* coins = nodes.find("NodeCoinLabel", top);
    engine::Node* gems = nodes.find("NodeGemLabel", top);
    engine::Node* power = nodes.find("NodePowerLabel", top);
    m_returnBt = nodes.find<engine::ui::Button>("ReturnBt", top);
    m_selectLayer = nodes.find("FBSelectLayer");
    m_degreeLayer = nodes.find("DegreeSelectLayer");
    // Checked before going on because the two layers found above are the parents for the searches
    // that follow.
    if (!nodes.complete()) return false;

    std::array<engine::Node*, 3> panelNodes{};
    for (size_t i = 0; i < kPanelNames.size(); ++i) {
        engine::Node* panel = nodes.find(kPanelNames[i], m_selectLayer);
        if (!panel) continue;
        panelNodes[i] = panel;
        engine::Node* bottom = nodes.find("BlueBottom", panel);
        Panel& p = m_panels[i];
        p.unlock = nodes.find<engine::Sprite>("UnlockSp", bottom);
        // The runs text is looked up inside the unlock sprite, so hiding that sprite in
        // fillPanel() hides the text too.
        p.text = nodes.find<engine::ui::Text>("Text", p.unlock);
        p.lock = nodes.find<engine::Sprite>("LockSp", bottom);
        p.finish = nodes.find<engine::Sprite>("FinishSp", panel);
        p.start = nodes.find<engine::ui::Button>("StartBt", panel);
        p.startTxt = nodes.find<engine::ui::TextBMFont>("Txt", p.start);
    }
    m_leftTxt = nodes.find<engine::ui::Text>("LeftTxt", m_degreeLayer);
    m_powerTxt = nodes.find<engine::ui::Text>("PowerTxt", m_degreeLayer);
    for (size_t i = 0; i < m_degrees.size(); ++i) {
        engine::Node* degree = nodes.find("Nandu" + std::to_string(i + 1), m_degreeLayer);
        m_degrees[i].button = nodes.find<engine::ui::Button>("Bt", degree);
        m_degrees[i].text = nodes.find<engine::ui::Text>("Txt", degree);
    }
    // This second check covers the panels and difficulties. The code below uses their pointers
    // without testing them, so it must stay after this line.
    if (!nodes.complete()) return false;

    QMTopLabelNode::addTo(coins, TopLabelNodeType_Coin, [this](engine::Ref* sender) { onClickAddGoldBt(sender); });
    QMTopLabelNode::addTo(gems, TopLabelNodeType_Gem, [this](engine::Ref* sender) { onClickAddDiamondBt(sender); });
    QMTopLabelNode::addTo(power, TopLabelNodeType_StoryPower,
                          [this](engine::Ref* sender) { onClickAddPowerBt(sender); });
    m_returnBt->addClickEventListener([this](engine::Ref* sender) { onClickReturn(sender); });
    m_panels[0].start->addClickEventListener([this](engine::Ref* sender) { onClickSelectGoldFBBt(sender); });
    m_panels[1].start->addClickEventListener([this](engine::Ref* sender) { onClickSelectExpFBBt(sender); });

    // The material dungeon is not offered: the two others share the width.
    panelNodes[2]->setVisible(false);
    panelNodes[0]->setPositionX(-250);
    panelNodes[1]->setPositionX(250);

    m_degrees[0].button->addClickEventListener([this](engine::Ref* sender) { onClickSelectDegree1Bt(sender); });
    m_degrees[1].button->addClickEventListener([this](engine::Ref* sender) { onClickSelectDegree2Bt(sender); });
    m_degrees[2].button->addClickEventListener([this](engine::Ref* sender) { onClickSelectDegree3Bt(sender); });

    // The page is set before the panels are filled, but the order does not matter: RefreshUi()
    // works on page 1's nodes whether or not they are visible.
    showPage(1);
    RefreshUi();
    return true;
}

// m_page and the two visibilities change together here, so onClickReturn() can rely on m_page to
// tell which layer the player sees.
void QMFBScene::showPage(int page) {
    m_page = page;
    m_selectLayer->setVisible(page == 1);
    m_degreeLayer->setVisible(page == 2);
}

void QMFBScene::RefreshUi() {
    fillPanel(m_panels[0], DUNGEON_GOLD);
    fillPanel(m_panels[1], DUNGEON_EXP);
}

// Puts a panel into one of three states: locked by level, finished for today, or ready to start.
// Each state sets the sprites, the button and its caption in full, so a refresh can move a panel
// from any state to any other.
void QMFBScene::fillPanel(Panel& panel, DungeonType type) {
    if (playerLevel() < gatesOf(type).open) {
        panel.unlock->setVisible(false);
        panel.finish->setVisible(false);
        panel.lock->setVisible(true);
        panel.start->setEnabled(false);
        panel.startTxt->setString("未开启");
        return;
    }
    panel.unlock->setVisible(true);
    panel.lock->setVisible(false);
    const auto* counter = PlayerNetData::getInstance()->getDailyLimit(counterOf(type));
    // A missing counter counts as 0 of 0 runs, which shows the dungeon as finished with its button
    // disabled.
    const int max = counter ? counter->max() : 0;
    const int left = counter ? counter->max() - counter->times() : 0;
    if (left < 1) {
        panel.finish->setVisible(true);
        panel.start->setEnabled(false);
        panel.startTxt->setString("已完成");
        // With no runs left the text is the bare number; with runs left it also shows the maximum.
        // A maximum of 3 with 1 run used reads "2/3", and with all 3 used it reads "0".
        panel.text->setString(std::to_string(left));
    } else {
        panel.finish->setVisible(false);
        panel.start->setEnabled(true);
        panel.startTxt->setString("开始挑战");
        panel.text->setString(std::to_string(left) + "/" + std::to_string(max));
    }
}

void QMFBScene::RefreshSubUi() {
    // The type comes from m_type, so selectDungeon() has to store it before this runs.
    const auto type = static_cast<DungeonType>(m_type);
    const Gates gates = gatesOf(type);
    const int left = PlayerNetDataHelper::getInstance()->getDungeonTimesLeft(type);
    m_leftTxt->setString(std::to_string(left) + "次");

    // One cost label for three difficulties: it shows each row's own cost
    // rather than a fixed figure that is wrong for every harder row.
    std::string costs;
    // -1 marks that no row has been found yet. Costs of 6, 6 and 6 give "6", costs of 6, 8 and 10
    // give "6/8/10", and with no rows at all the label shows "0". A missing row is skipped and
    // does not count as a different cost.
    int first = -1;
    bool same = true;
    for (int difficult = 1; difficult <= 3; ++difficult) {
        const StageDungeon_Info* row = rowOf(type, difficult);
        if (!row) continue;
        if (first < 0) first = row->powerCost;
        same = same && row->powerCost == first;
        costs += (costs.empty() ? "" : "/") + std::to_string(row->powerCost);
    }
    m_powerTxt->setString(same ? std::to_string(first < 0 ? 0 : first) : costs);

    const int level = playerLevel();
    // The first difficulty needs no gate of its own, because the dungeon's start button on page 1
    // is already disabled below the opening level. At level 15 in the gold dungeon the limits are
    // 0, 10 and 20, so the third button is disabled and its text names level 20.
    const std::array<int, 3> opens = {0, gates.difficult2, gates.difficult3};
    for (size_t i = 0; i < m_degrees.size(); ++i) {
        const bool open = level >= opens[i];
        m_degrees[i].button->setEnabled(open);
        m_degrees[i].text->setVisible(!open);
        if (!open) m_degrees[i].text->setString(std::to_string(opens[i]) + "级开启");
    }
}

void QMFBScene::selectDungeon(DungeonType type) {
    m_type = type;
    showPage(2);
    RefreshSubUi();
}

// Looks the row up again on the tap, so the power check uses the cost of exactly the difficulty
// chosen. Having just as much power as the cost is enough. Nothing is deducted here.
void QMFBScene::selectDegree(int difficult) {
    const StageDungeon_Info* row = rowOf(m_type, difficult);
    if (!row) {
        engine::logError("FBScene: no dungeon row for type %d difficulty %d", m_type, difficult);
        return;
    }
    if (storyPower() < row->powerCost) {
        QMSharedInterface::getInstance()->addToast("体力不足。");
        return;
    }
    QMUIManager::getInstance()->EnterGame(static_cast<DungeonType>(m_type), static_cast<DungeonDifficult>(difficult));
}

// From page 2 this only swaps the layers. The panels of page 1 keep what RefreshUi() last wrote to
// them.
void QMFBScene::onClickReturn(engine::Ref*) {
    if (m_page == 2) {
        showPage(1);
        return;
    }
    QMUIManager::getInstance()->EnterMainMenu();
}

void QMFBScene::onClickAddGoldBt(engine::Ref*) { QMSharedInterface::getInstance()->addBuyCoinDialog(); }
void QMFBScene::onClickAddDiamondBt(engine::Ref*) { QMUIManager::getInstance()->EnterCharge(); }
void QMFBScene::onClickAddPowerBt(engine::Ref*) { QMSharedInterface::getInstance()->addBuyPowerDialog(POWER_STORY); }
void QMFBScene::onClickSelectGoldFBBt(engine::Ref*) { selectDungeon(DUNGEON_GOLD); }
void QMFBScene::onClickSelectExpFBBt(engine::Ref*) { selectDungeon(DUNGEON_EXP); }
void QMFBScene::onClickSelectDegree1Bt(engine::Ref*) { selectDegree(1); }
void QMFBScene::onClickSelectDegree2Bt(engine::Ref*) { selectDegree(2); }
void QMFBScene::onClickSelectDegree3Bt(engine::Ref*) { selectDegree(3); }
