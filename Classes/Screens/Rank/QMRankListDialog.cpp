/*
 * Shows one ranking at a time as a scrolling list of rows, with a tab for each kind of ranking. A
 * tab press goes through showOrFetch, which either draws the stored list at once through SetInfo
 * or sends a request and leaves the screen as it is. SetInfo is the one place that draws: it
 * rebuilds title, tabs and rows from RankNetData, then scrolls to the player's own row. The stored
 * lists are shared state that lasts until onClose clears them, so switching tabs while the dialog
 * is open reuses what has arrived.
 */
#include "Classes/Screens/Rank/QMRankListDialog.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/RankNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Screens/Rank/QMChangeNameDialog.h"
#include "Classes/Screens/Rank/QMRankListNode.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "message.pb.h"

#include <algorithm>
#include <cmath>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// Title picture and column header for one list type. SetInfo searches the table by type, so the
// order of its entries does not matter.
struct TypeLook {
    RankListType type;
    const char* title;
    const char* header;
};
constexpr TypeLook kLooks[] = {
    {RANK_POWER, "r_title_power.png", "战斗力"},
    {RANK_LEVEL, "r_title_level.png", "等级"},
    {RANK_STAR, "r_title_stage.png", "累计星级"},
};

const engine::Color3B kTabIdle(100, 210, 180);
const engine::Color3B kTabSelected(255, 255, 255);

} // namespace

QMRankListDialog* QMRankListDialog::create() { return engine::makeAutoreleased<QMRankListDialog>(); }

bool QMRankListDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (!frames->isSpriteFramesWithFileLoaded(kFramesFile)) frames->addSpriteFramesWithFile(kFramesFile);

    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;

    LayoutNodes nodes(root, kLayoutFile);
    list_ = nodes.find<engine::ui::ScrollView>("ScrollView");
    title_ = nodes.find<engine::Sprite>("SpTitle");
    header_ = nodes.find<engine::ui::Text>("ZDLTxt");
    // This order must match the types in tabs_ (power, star, level) and the listeners attached by
    // index below. Swapping two names would make a button highlight and load another tab's list.
    const char* tabNames[3] = {"btn_power", "btn_stage", "btn_level"};
    for (int i = 0; i < 3; ++i) {
        tabs_[i].button = nodes.find<engine::ui::Button>(tabNames[i]);
        if (tabs_[i].button) tabs_[i].label = nodes.find<engine::ui::TextBMFont>("txt", tabs_[i].button);
    }
    auto* back = nodes.find<engine::ui::Button>("Bt_Return");
    auto* rename = nodes.find<engine::ui::Button>("Bt_GaiMing");
    // Everything below uses the found nodes without null checks, so this test has to stay ahead of
    // it.
    if (!nodes.complete()) return false;

    list_->setScrollBarEnabled(false);
    back->addClickEventListener([this](engine::Ref* sender) { onClickReturn(sender); });
    rename->addClickEventListener([this](engine::Ref* sender) { onClickChangeName(sender); });
    tabs_[0].button->addClickEventListener([this](engine::Ref* sender) { onClickPower(sender); });
    tabs_[1].button->addClickEventListener([this](engine::Ref* sender) { onClickStage(sender); });
    tabs_[2].button->addClickEventListener([this](engine::Ref* sender) { onClickLevel(sender); });

    // Created once and kept as a child; the rename button just opens this same instance each time.
    changeName_ = QMChangeNameDialog::create();
    if (!changeName_) return false;
    addChild(changeName_, 10);

    // A developer's check of the list's inner size; it puts the offset back.
    auto* test = engine::ui::MenuItemLabel::create("Test", [this](engine::Ref*) {
        const engine::Vec2 offset = list_->getInnerContainerPosition();
        list_->setInnerContainerSize(engine::Size(100, 2000));
        list_->setInnerContainerPosition(offset);
    });
    test->setPosition(100, 100);
    auto* menu = engine::ui::Menu::create({test});
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

engine::ui::Button* QMRankListDialog::getTab(RankListType type) const {
    for (const Tab& tab : tabs_) {
        if (tab.type == type) return tab.button;
    }
    return nullptr;
}

void QMRankListDialog::onStaticEnter() {
    ObserverCenter::getInstance()->addServerObserver(this, &QMRankListDialog::onReqRankList, pb::OnReqRankList, 0);
}

void QMRankListDialog::onStaticExit() { ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqRankList); }

// The rows hold no pointer to their entries, so the stored lists can go while rows still exist.
// The 0 means there is no closing animation to wait for.
float QMRankListDialog::onClose() {
    RankNetData::getInstance()->clearRanks();
    return 0.0f;
}

void QMRankListDialog::onReqRankList(const QMHttpResponse&) {}

void QMRankListDialog::onClickReturn(engine::Ref*) { close(); }

void QMRankListDialog::onClickChangeName(engine::Ref*) { changeName_->open(); }

void QMRankListDialog::onClickPower(engine::Ref*) { showOrFetch(RANK_POWER); }
void QMRankListDialog::onClickLevel(engine::Ref*) { showOrFetch(RANK_LEVEL); }
void QMRankListDialog::onClickStage(engine::Ref*) { showOrFetch(RANK_STAR); }

// An empty stored list counts as absent and is requested again. On that path type_, the tabs and
// the rows keep showing the previous list until SetInfo is called.
void QMRankListDialog::showOrFetch(RankListType type) {
    const RankNetData::RankList* stored = RankNetData::getInstance()->getRankList(type);
    if (stored && !stored->empty()) {
        SetInfo(type);
        return;
    }
    auto body = std::make_unique<pb::ReqRankListData>();
    body->set_ranklisttype(type);
    body->set_page(0);
    HttpTool::getInstance()->send(pb::ReqRankList, std::move(body), true);
}

// Five rows need 515 points and get the view's 550; six rows get 616.
float QMRankListDialog::listHeight(int rows) {
    return std::max(kViewHeight, static_cast<float>(rows) * kRowStep + 10.0f);
}

// Aims the row's centre at the middle of the view, as a percentage of the scrollable distance.
// Rank 10 of 20 has a list height of 2030: the offset is 909 + 50.5 - 275, cut to 684, and 684 of
// 1480 gives about 46 percent. Rank 1 comes out negative and is clamped to 0. The early return
// also keeps the division away from a zero distance.
float QMRankListDialog::scrollPercentFor(int rank, float height) {
    if (height <= kViewHeight) return 0.0f;
    const float offset = std::trunc((rank - 1) * kRowStep + kRowStep / 2.0f - kViewHeight / 2.0f);
    return std::clamp(offset * 100.0f / (height - kViewHeight), 0.0f, 100.0f);
}

void QMRankListDialog::SetInfo(RankListType type) {
    type_ = type;
    const auto look =
        std::find_if(std::begin(kLooks), std::end(kLooks), [type](const TypeLook& l) { return l.type == type; });
    // A type without an entry in kLooks keeps the old title and tab state, though its rows are
    // still built below.
    if (look != std::end(kLooks)) {
        title_->setSpriteFrame(look->title);
        header_->setString(look->header);
        for (Tab& tab : tabs_) {
            const bool selected = tab.type == type;
            // The selected tab is disabled, so pressing it again cannot rebuild the list.
            tab.button->setEnabled(!selected);
            if (tab.label) tab.label->setColor(selected ? kTabSelected : kTabIdle);
        }
    }

    // rows_ holds plain pointers to the list's children, so it is emptied together with them.
    rows_.clear();
    list_->removeAllChildrenWithCleanup(true);

    const RankNetData::RankList* entries = RankNetData::getInstance()->getRankList(type);
    const int n = entries ? static_cast<int>(entries->size()) : 0;
    const float height = listHeight(n);
    list_->setInnerContainerSize(engine::Size(kListWidth, height));

    const auto& me = PlayerNetData::getInstance()->m_BaseInfo;
    const int myId = me ? me->userid() : 0;
    int myRank = 0;
    for (int rank = 1; entries && rank <= n; ++rank) {
        const auto found = entries->find(rank);
        if (found == entries->end() || !found->second) continue; // a gap in the ranks shows no row
        QMRankListNode* row = QMRankListNode::create();
        if (!row) continue;
        row->SetInfo(found->second.get());
        list_->addChild(row);
        rows_[rank] = row;
        // Positions count up from the bottom, so rank 1 sits highest: 5 points of gap and half of
        // a 91-point cell below the top. In a 616-point list, rank 1 is at 565.5 and rank 2 at
        // 464.5.
        row->setPosition(kRowX, height - (rank - 1) * kRowStep - 5.0f - 45.5f);
        if (found->second->userid() == myId) myRank = rank;
    }
    if (myRank > 0) list_->jumpToPercentVertical(scrollPercentFor(myRank, height));
}
