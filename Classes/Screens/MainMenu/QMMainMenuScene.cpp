/*
 * Builds the main menu from a layout file and keeps its buildings, side buttons and top panel in
 * step with the player's data. init() works in a fixed order: node lookup, then click handlers and
 * skeletons on the found nodes, then the dialogs, and last the refresh steps that rely on all of
 * these. Two tables indexed by the Builds and Buttons enums drive the lookup and the animations.
 * Clicks lead to navigation, dialogs or requests, while server replies and payment events arrive
 * through observers held from onEnter() to onExit(). A one-second timer runs the gift countdown,
 * and update() scrolls two layers every frame.
 */
#include "Classes/Screens/MainMenu/QMMainMenuScene.h"

#include "Classes/BattleScene/Dialogs/QMGameSettingDialog.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/Reward.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/QMVipTagNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/State/QMServerTime.h"
#include "Classes/Net/State/PvpNetDataHelper.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Ui/QMTopLabelNode.h"
#include "Classes/Screens/Gift/QMGiftDialog.h"
#include "Classes/Screens/Gift/QMMonthCardAwardDialog.h"
#include "Classes/Screens/Gift/QMMonthCardBuyDialog.h"
#include "Classes/Screens/Guide/QMGuideManager.h"
#include "Classes/Screens/Rank/QMRankListDialog.h"
#include "Classes/Screens/Rank/QMRewardCodeDialog.h"
#include "Classes/Screens/Shop/QMShopScene.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/Text.h"

#include "message.pb.h"

namespace {

namespace pb = VevovOveDede::HttpMessage;

struct BuildRow {
    const char* node;
    // Completes the names of two child nodes in lookUpNodes(): "rank" gives "sp_txt_name_rank" and
    // "sp_name_bg_rank".
    const char* key;
    const char* animation;
    int stage; // 0: always open
    // Null for a building without a red point; code that touches the red point of an arbitrary
    // building has to check for that.
    const char* redPoint;
};
// Indexed by Builds, so the rows must stay in the order of that enum: unlockStage(Shop) reads row
// 2 and gets 8. The handler array in bindHandlers() follows the same order.
constexpr BuildRow kBuilds[] = {
    {"Node_Rank", "rank", "paihang", 4, nullptr},   {"Node_Tavern", "Gashpon", "zhaohuan", 1, "sp_RP_Gashpon"},
    {"Node_Shop", "shop", "shangran", 8, nullptr},  {"Node_Battle", "battle", "zhan", 0, nullptr},
    {"Node_Trans", "trans", "chenbao", 4, nullptr}, {"Node_Pvp", "pvp", "jinjicheng", 8, "sp_RP_pvp"},
    {"Node_Tower", "tower", "ta", 8, nullptr},
};

struct ButtonRow {
    const char* node;
    // Name of the label sprite in the layout. For the gift button refreshGift() later swaps the
    // sprite's frame, but the node keeps this name.
    const char* label;
    const char* animation;
    const char* redPoint;
};
// Indexed by Buttons, in the order of that enum; a new row needs its enum value and its handler in
// bindHandlers() at the same position.
constexpr ButtonRow kButtons[] = {
    {"NodeBattle", "mm_txt_zhandou2", "zhandou", nullptr},
    {"NodeQuest", "mm_txt_renwu", "renwu", "sp_SP_quest"},
    {"NodeHero", "mm_txt_yingxiong", "yingxong", "sp_SP_hero"},
    {"NodeBag", "mm_txt_beibao", "beibao", "sp_SP_bag"},
    {"NodeAchieve", "mm_txt_chengjiu", "chengjiu", "sp_SP_achieve"},
    {"NodeGift", "mm_txt_xinshoulibao", "xingshou", nullptr},
    {"NodeShouChong", "mm_txt_shoucohnglibao", "shouchong", "sp_RP_shouchong"},
    {"NodeSign", "mm_txt_qiandao", "qiandao", "sp_RP_sign"},
    {"NodeShop", "mm_txt_chongzhi", "chongzhi", nullptr},
    {"NodeVIP", "mm_txt_yueka", "yueka", nullptr},
};

// The observers of the scene, one table for adding and removing.
struct ServerReply {
    int id;
    void (QMMainMenuScene::*handler)(const QMHttpResponse&);
};
// onEnter() registers every row and onExit() removes it by id, so handling another reply takes
// only a new row here.
constexpr ServerReply kReplies[] = {
    {52, &QMMainMenuScene::onReqRankList},
    {6, &QMMainMenuScene::onReqGetMonthCardRewards},
    {70, &QMMainMenuScene::onReqGetVipDailyReward},
    {66, &QMMainMenuScene::onReqGetShouchongRewards},
};

PlayerNetDataHelper* helper() { return PlayerNetDataHelper::getInstance(); }

// Falls back to a static empty message while no base info is held, so callers can read fields
// without a null check and get the protobuf defaults. The reference points into PlayerNetData, so
// fetch it anew in each method rather than storing it.
const pb::PBUserBaseInfo& baseInfo() {
    static const pb::PBUserBaseInfo empty;
    const auto& info = PlayerNetData::getInstance()->m_BaseInfo;
    return info ? *info : empty;
}

int gameConfig(const char* key) { return QMDataManager::getInstance()->m_GameConfig->getInt32(key); }

// Copies the protobuf list into plain values, so the result does not depend on the reply it came
// from.
std::vector<Reward> rewardsOf(const google::protobuf::RepeatedPtrField<pb::PBReward>& list) {
    std::vector<Reward> out;
    for (const pb::PBReward& r : list) out.push_back({r.maintype(), r.subtype(), r.count()});
    return out;
}

// Plays the animation in a loop on track 0. The result can be null and is not yet attached to a
// parent; the callers do both the check and the addChild.
engine::SkeletonAnimation* menuSkeleton(const char* animation) {
    engine::SkeletonAnimation* skeleton = SkeletonManager::getInstance()->createAnimation(
        QMMainMenuScene::kSkeletonJson, QMMainMenuScene::kSkeletonAtlas);
    if (skeleton) skeleton->setAnimation(0, animation, true);
    return skeleton;
}

} // namespace

// The enum value is used directly as an index, so kBuildCount is not a valid argument.
int QMMainMenuScene::unlockStage(Builds build) { return kBuilds[build].stage; }

// Progress is always asked for the first normal chapter; stages of later chapters play no part in
// unlocking.
bool QMMainMenuScene::stagePassed(int stage) { return helper()->getStagePassed(STORY_NORMAL, kFirstChapter, stage); }

QMMainMenuScene* QMMainMenuScene::createScene() { return engine::makeAutoreleased<QMMainMenuScene>(); }

bool QMMainMenuScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    setName("MainMenuScene");
    scrollOffset_ = 0.0f;
    root_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!root_) {
        return false;
    }
    root_->setName("main");
    addChild(root_, 0);
    // Must come before everything below: the handlers, skeletons and refresh steps dereference the
    // nodes stored here, mostly without a null check.
    if (!lookUpNodes()) {
        return false;
    }
    bindHandlers();
    // Must precede refreshQuestAndHero() and enableBuildsByStage(), which start animations on
    // these skeletons and tint them.
    createSkeletons();

    if (auto* code = engine::ui::Button::create("pic/ui/dhm.png", "pic/ui/dhm.png", "pic/ui/dhm.png")) {
        code->setPosition(engine::Vec2(340, 620));
        code->addClickEventListener([this](engine::Ref*) { onClickRewardCode(); });
        root_->addChild(code);
    }
    createDialogs();
    checkDailyRewards();
    refreshQuestAndHero();
    // These three buttons stay hidden, as nothing else here shows them again; their click handlers
    // are empty.
    setButtonVisible(BtnBag, false);
    setButtonVisible(BtnAchieve, false);
    setButtonVisible(BtnSign, false);
    enableBuildsByStage();

    refreshUI();
    scheduleUpdate();
    schedule([this](float dt) { MainTimer(dt); }, 1.0f, "MainTimer");
    // Gives MainTimer() a previous tick to compare with, so its first call measures from now and
    // not from 0.
    lastTickTime_ = PlayerNetDataHelper::nowTime();
    return true;
}

// Finds the nodes the scene works with and stores them in the members. Returns false when the
// lookup is not complete, which makes init() fail before any of the pointers is used.
bool QMMainMenuScene::lookUpNodes() {
    LayoutNodes nodes(root_, kLayoutFile);
    engine::Node* top = nodes.find("Panel_Top");
    engine::Node* buildsNode = nodes.find("NodeBuild");
    engine::Node* buttonsNode = nodes.find("NodeButton");
    // Checked early because the lookups below use these three nodes as their parents.
    if (!nodes.complete()) return false;

    const struct {
        const char* holder;
        int type;
        void (QMMainMenuScene::*onPlus)();
    } labels[] = {
        {"NodeCoinLabel", TopLabelNodeType_Coin, &QMMainMenuScene::onClickAddCoin},
        {"NodeGemLabel", TopLabelNodeType_Gem, &QMMainMenuScene::onClickAddGem},
        {"NodePowerLabel", TopLabelNodeType_StoryPower, &QMMainMenuScene::onClickAddPower},
    };
    for (const auto& l : labels) {
        engine::Node* holder = nodes.find(l.holder, top);
        QMTopLabelNode* label = holder ? QMTopLabelNode::create(l.type, true) : nullptr;
        if (label) {
            // Copies the member pointer out of the loop's row, so that the callback holds its own
            // value after the local table is gone.
            auto handler = l.onPlus;
            label->setButtonClickCallback([this, handler](engine::Ref*) { (this->*handler)(); });
            holder->addChild(label);
        }
    }
    expBar_ = nodes.find<engine::ui::LoadingBar>("bar_exp", top);
    levelText_ = nodes.find<engine::ui::Text>("lbl_level", top);
    nameText_ = nodes.find<engine::ui::Text>("txt_name", top);
    vipHolder_ = nodes.find("NodeVipTag", top);
    scroll1_ = nodes.find("sp_scene_4_1");
    scroll2_ = nodes.find("sp_scene_4_2");
    for (int b = 0; b < kBuildCount; ++b) {
        const BuildRow& row = kBuilds[b];
        engine::Node* node = nodes.find(row.node, buildsNode);
        // Skips the child lookups under a missing parent; the complete() check after the loops
        // then decides whether the scene can go on.
        if (!node) continue;
        builds_[b].button = nodes.find<engine::ui::Button>("btn_enter", node);
        builds_[b].name = nodes.find(std::string("sp_txt_name_") + row.key, node);
        builds_[b].nameBg = nodes.find(std::string("sp_name_bg_") + row.key, node);
        if (row.redPoint) builds_[b].redPoint = nodes.find(row.redPoint, node);
        // Start value for each building. enableBuildsByStage() overwrites it for the others, but
        // Battle is not in its list and keeps this true.
        buildEnabled_[b] = true;
    }
    for (int k = 0; k < kButtonCount; ++k) {
        const ButtonRow& row = kButtons[k];
        SideButton& button = buttons_[k];
        button.node = nodes.find(row.node, buttonsNode);
        if (!button.node) continue;
        button.button = nodes.find<engine::ui::Button>("btn", button.node);
        button.label = nodes.find<engine::Sprite>(row.label, button.node);
        if (row.redPoint) button.redPoint = nodes.find(row.redPoint, button.node);
    }
    timeTextBg_ = nodes.find("TimeTextBg", buttonsNode);
    timeText_ = nodes.find<engine::ui::Text>("TimeText", buttonsNode);
    if (!nodes.complete()) return false;

    const pb::PBUserBaseInfo& info = baseInfo();
    levelText_->setString(std::to_string(info.level()));
    nameText_->setString(info.nickname());
    return true;
}

// Connects the clicks by position: entry n of each local array belongs to enum value n. Runs once,
// after lookUpNodes(), since the building and side buttons are used without a null check.
void QMMainMenuScene::bindHandlers() {
    using Handler = void (QMMainMenuScene::*)();
    const Handler buildHandlers[kBuildCount] = {
        &QMMainMenuScene::onClickEnterRank,   &QMMainMenuScene::onClickEnterTavern, &QMMainMenuScene::onClickEnterShop,
        &QMMainMenuScene::onClickEnterBattle, &QMMainMenuScene::onClickEnterTrans,  &QMMainMenuScene::onClickEnterPvp,
        &QMMainMenuScene::onClickEnterTower,
    };
    for (int b = 0; b < kBuildCount; ++b) {
        const Handler h = buildHandlers[b];
        builds_[b].button->addClickEventListener([this, h](engine::Ref*) { (this->*h)(); });
    }
    // The null entry holds the place of BtnGift, whose handler takes the sender and so does not
    // fit the Handler type. Without it the later handlers would move up one button.
    const Handler buttonHandlers[kButtonCount] = {
        &QMMainMenuScene::onClickBattle,    &QMMainMenuScene::onClickQuest,   &QMMainMenuScene::onClickHero,
        &QMMainMenuScene::onClickBag,       &QMMainMenuScene::onClickAchieve, nullptr,
        &QMMainMenuScene::onClickShouchong, &QMMainMenuScene::onClickSign,    &QMMainMenuScene::onClickCharge,
        &QMMainMenuScene::onClickVIP,
    };
    for (int k = 0; k < kButtonCount; ++k) {
        // The sender is passed on because onClickGift() reads the pack number from the button's
        // tag.
        if (k == BtnGift) {
            buttons_[k].button->addClickEventListener([this](engine::Ref* sender) { onClickGift(sender); });
            continue;
        }
        const Handler h = buttonHandlers[k];
        buttons_[k].button->addClickEventListener([this, h](engine::Ref*) { (this->*h)(); });
    }
    // Looked up by name and optional: without the node the scene still works, only this click is
    // absent.
    if (auto* photo = root_->findDescendantByName<engine::ui::Button>("btn_photo")) {
        photo->addClickEventListener([this](engine::Ref*) { onClickPhoto(); });
    }
    if (auto* setting = root_->findDescendantByName<engine::ui::Button>("btn_setting")) {
        setting->addClickEventListener([this](engine::Ref*) { onClickSetting(); });
    }
}

void QMMainMenuScene::createSkeletons() {
    if (engine::Node* scene1 = root_->findDescendantByName("sp_scene_1")) {
        for (const char* animation : {"guangdian", "yg"}) {
            if (engine::SkeletonAnimation* s = menuSkeleton(animation)) {
                s->setPosition(engine::Vec2(640, 0));
                scene1->addChild(s);
            }
        }
    }
    if (engine::Node* scene2 = root_->findDescendantByName("sp_scene_2")) {
        if (engine::SkeletonAnimation* s = menuSkeleton("qiqou")) {
            s->setPosition(engine::Vec2(640, 0));
            scene2->addChild(s);
        }
    }
    for (int b = 0; b < kBuildCount; ++b) {
        if (engine::SkeletonAnimation* s = menuSkeleton(kBuilds[b].animation)) {
            // Added beside the button with order -1, so the animation is drawn behind the button
            // and the building's name.
            builds_[b].button->getParent()->addChild(s, -1);
            builds_[b].skeleton = s;
        }
    }
    for (int k = 0; k < kButtonCount; ++k) {
        // The quest and hero buttons get their animation with their red point.
        const bool later = k == BtnQuest || k == BtnHero;
        // Created without menuSkeleton(), because that would start an animation at once, also for
        // the two buttons that have to wait for refreshQuestAndHero().
        engine::SkeletonAnimation* s = SkeletonManager::getInstance()->createAnimation(kSkeletonJson, kSkeletonAtlas);
        if (!s) continue;
        if (!later) s->setAnimation(0, kButtons[k].animation, true);
        buttons_[k].node->addChild(s, -1);
        buttons_[k].skeleton = s;
    }
}

// Creates the dialogs that live as long as the scene. Each may be null when its creation fails,
// and the click and reply handlers check for that before opening it. Order 100 puts them above the
// layout root, which has order 0.
void QMMainMenuScene::createDialogs() {
    if (vipHolder_) {
        vipTag_ = QMVipTagNode::create();
        if (vipTag_) vipHolder_->addChild(vipTag_);
    }
    settingDialog_ = QMGameSettingDialog::create();
    if (settingDialog_) {
        addChild(settingDialog_, 100);
        settingDialog_->setMode(1);
        settingDialog_->setVisible(false);
        settingDialog_->enableBlur(root_, 1);
    }
    rankDialog_ = QMRankListDialog::create();
    if (rankDialog_) addChild(rankDialog_, 100);
    giftDialog_ = QMGiftDialog::create();
    if (giftDialog_) {
        addChild(giftDialog_, 100);
        giftDialog_->enableBlur(root_, 1);
    }
}

// Sends the daily reward requests that are due and shows the month-card button only to players
// without a card. Nothing is displayed here: the awards appear when the replies reach
// onReqGetMonthCardRewards() and onReqGetVipDailyReward().
void QMMainMenuScene::checkDailyRewards() {
    PlayerNetData* player = PlayerNetData::getInstance();
    const int now = PlayerNetDataHelper::nowTime();
    if (helper()->hasMonthCard()) {
        setButtonVisible(BtnVip, false);
        // Compares the time stored for the last month-card reward with now, so entering the menu
        // again on the same day sends no second request.
        if (VornTools::checkNewDay(player->getTimeRecord(TIME_MONTH_CARD_REWARD), now)) {
            HttpTool::getInstance()->send(RequestId::ReqGetMonthCardReward, nullptr, true);
        }
    } else {
        setButtonVisible(BtnVip, true);
    }
    if (baseInfo().viplevel() > 0 && VornTools::checkNewDay(player->getTimeRecord(TIME_VIP_DAILY_REWARD), now)) {
        HttpTool::getInstance()->send(RequestId::ReqGetVipDailyReward, nullptr, true);
    }
}

// Does nothing when the skeleton could not be created, so callers need not check.
void QMMainMenuScene::playButton(Buttons button, const char* animation) {
    if (buttons_[button].skeleton) buttons_[button].skeleton->setAnimation(0, animation, true);
}

// Shows the quest button once stage 3 is passed and the hero button once stage 2 is. Each has two
// animations, and the one without the "2" goes together with a visible red point. Called from
// init() only, so later progress shows when the scene is built again.
void QMMainMenuScene::refreshQuestAndHero() {
    if (stagePassed(3)) {
        setButtonVisible(BtnQuest, true);
        const bool red = helper()->hasQuestComplete();
        playButton(BtnQuest, red ? "renwu" : "renwu2");
        buttons_[BtnQuest].redPoint->setVisible(red);
    } else {
        setButtonVisible(BtnQuest, false);
    }
    if (stagePassed(2)) {
        setButtonVisible(BtnHero, true);
        const bool red = helper()->hasHeroCanLevelUp();
        playButton(BtnHero, red ? "yingxong" : "yingxong2");
        buttons_[BtnHero].redPoint->setVisible(red);
    } else {
        setButtonVisible(BtnHero, false);
    }
}

void QMMainMenuScene::enableBuildsByStage() {
    // Battle is left out: its stage is 0, which means always open, and stage 0 must not be looked
    // up as a passed stage.
    for (Builds b : {Shop, Rank, Tavern, Trans, Pvp, Tower}) {
        setBuildEnable(b, stagePassed(unlockStage(b)));
    }
    // Set only for an open building, as setBuildEnable() has already hidden the red point of a
    // locked one. A rank of -1 or a new record turns it on.
    if (buildEnabled_[Pvp]) {
        const bool red = baseInfo().pvprank() == -1 || PvpNetDataHelper::getInstance()->hasNewRecord();
        builds_[Pvp].redPoint->setVisible(red);
    }
}

void QMMainMenuScene::onEnter() {
    engine::Scene::onEnter();
    ObserverCenter* center = ObserverCenter::getInstance();
    center->addObserver(this, &QMMainMenuScene::onRefreshTopMenuEvent, EVENT_INFO_CHANGE);
    center->addObserver(this, &QMMainMenuScene::onPayResult, EVENT_PAY_RESULT);
    center->addObserver(this, &QMMainMenuScene::onPayResult, EVENT_PAY_FAILED);
    // Each observer added in this method has its removal in onExit(). Keep the two in pairs, or
    // the center would go on holding a pointer to this scene.
    for (const ServerReply& reply : kReplies) {
        center->addServerObserver(this, reply.handler, reply.id, 0);
    }
    // Resumes a running tutorial group at its resume point.
    QMGuideManager::getInstance();
    int resume = 0;
    // The payload is the address of a local variable, so a receiver may read it only during this
    // call.
    center->notify(EVENT_SHOW_GUIDE, &resume);
}

void QMMainMenuScene::onExit() {
    engine::Scene::onExit();
    ObserverCenter* center = ObserverCenter::getInstance();
    center->removeObserver(this, EVENT_INFO_CHANGE);
    center->removeObserver(this, EVENT_PAY_RESULT);
    center->removeObserver(this, EVENT_PAY_FAILED);
    for (const ServerReply& reply : kReplies) {
        center->removeServerObserver(this, reply.id);
    }
}

// Greys out a locked building and hides its name, but leaves the button clickable, so that a tap
// can still reach unlocked() and show the toast. Enabling does not touch the red point; the caller
// sets it afterwards.
void QMMainMenuScene::setBuildEnable(Builds build, bool enable) {
    Build& b = builds_[build];
    buildEnabled_[build] = enable;
    if (b.skeleton) {
        b.skeleton->setColor(enable ? engine::Color3B(255, 255, 255) : engine::Color3B(100, 100, 100));
    }
    b.name->setVisible(enable);
    b.nameBg->setVisible(enable);
    if (!enable && b.redPoint) b.redPoint->setVisible(false);
}

// Hiding also clears the red point, while showing leaves it as it was, so callers that show a
// button with a red point must set that point after this call.
void QMMainMenuScene::setButtonVisible(Buttons button, bool visible) {
    SideButton& b = buttons_[button];
    b.node->setVisible(visible);
    b.label->setVisible(visible);
    if (!visible && b.redPoint) b.redPoint->setVisible(false);
    // The countdown nodes are looked up under the common button panel and not under the gift
    // button's node, so hiding that node alone would leave them on screen.
    if (button == BtnGift) {
        timeTextBg_->setVisible(visible);
        timeText_->setVisible(visible);
    }
}

bool QMMainMenuScene::isButtonVisible(Buttons button) const { return buttons_[button].node->isVisible(); }

bool QMMainMenuScene::isBuildRedPointShown(Builds build) const {
    return builds_[build].redPoint && builds_[build].redPoint->isVisible();
}

bool QMMainMenuScene::isButtonRedPointShown(Buttons button) const {
    return buttons_[button].redPoint && buttons_[button].redPoint->isVisible();
}

void QMMainMenuScene::RefreshTopUi() {
    const pb::PBUserBaseInfo& info = baseInfo();
    // A level without a next one (the highest) needs no experience: a full bar.
    const int need = QMUpgradeFunc::calPlayerLevelUpNeedExp(info.level());
    // With 50 of 200 points the bar stands at 25. The casts keep the division from being done in
    // integers, and the test on need prevents dividing by zero.
    expBar_->setPercent(need > 0 ? static_cast<float>(helper()->getCurLevelExp()) * 100.0f / static_cast<float>(need)
                                 : 100.0f);
    levelText_->setString(std::to_string(info.level()));
    nameText_->setString(info.nickname());
    // Below VIP level 1 the whole holder is hidden, so the tag's own level need not be reset.
    if (info.viplevel() < 1) {
        vipHolder_->setVisible(false);
    } else {
        if (vipTag_) vipTag_->setLevel(info.viplevel());
        vipHolder_->setVisible(true);
    }
}

// Refreshes the top panel, the tavern, the gift button and the first-charge button. The quest and
// hero buttons and the other buildings have their own methods and are not updated here.
void QMMainMenuScene::refreshUI() {
    RefreshTopUi();
    if (stagePassed(1)) {
        setBuildEnable(Tavern, true);
        builds_[Tavern].redPoint->setVisible(helper()->hasFreeGashpon());
    } else {
        setBuildEnable(Tavern, false);
    }
    refreshGift();
    // Three states: hidden once the reward has been taken, shown without a red point before a
    // first payment, and shown with one when a payment is recorded but the reward is still to be
    // taken.
    if (helper()->hasGotShouChong()) {
        setButtonVisible(BtnShouChong, false);
    } else {
        setButtonVisible(BtnShouChong, true);
        buttons_[BtnShouChong].redPoint->setVisible(
            PlayerNetData::getInstance()->getGameRecord(GAME_FIRST_CHARGE_PAID) != 0);
    }
}

void QMMainMenuScene::setGiftTime(int seconds) { timeText_->setString(VornTools::timestampToString(seconds, 1)); }

// Chooses which gift pack the button offers. Pack 1 comes first while it is not bought and its
// time runs; otherwise pack 2, under the same two conditions with its own limit. With limits of
// 100 and 300 seconds and 120 seconds gone, pack 1 is over and pack 2 counts down to init + 300.
// Buying pack 1 early brings pack 2 forward at once.
void QMMainMenuScene::refreshGift() {
    const int64_t now = PlayerNetDataHelper::nowTime();
    const int64_t init = baseInfo().inittime();
    const int t = QMServerTime::secondsBetween(init, now);
    const int x = gameConfig("XinShouGiftTimeOut");
    const int j = gameConfig("JinJieGiftTimeOut");
    SideButton& gift = buttons_[BtnGift];
    if (!helper()->hasBuyGift(1) && t < x) {
        setButtonVisible(BtnGift, true);
        // The tag carries the pack number to onClickGift(), so it must change together with the
        // label and the countdown.
        gift.button->setTag(1);
        gift.label->setSpriteFrame("mm_txt_xinshoulibao.png");
        setGiftTime(QMServerTime::countdown(now, init + x, x));
    } else if (!helper()->hasBuyGift(2) && t < j) {
        setButtonVisible(BtnGift, true);
        gift.button->setTag(2);
        gift.label->setSpriteFrame("mm_txt_jinjielibao.png");
        setGiftTime(QMServerTime::countdown(now, init + j, j));
    } else {
        setButtonVisible(BtnGift, false);
    }
}

// Updates the countdown once a second while the gift button is visible. When it is hidden the
// method returns at once, so only refreshGift() or setButtonVisible() can bring the button back.
void QMMainMenuScene::MainTimer(float) {
    if (!isButtonVisible(BtnGift)) {
        return;
    }
    const int now = PlayerNetDataHelper::nowTime();
    const int64_t init = baseInfo().inittime();
    const int t = QMServerTime::secondsBetween(init, now);
    const int x = gameConfig("XinShouGiftTimeOut");
    const int j = gameConfig("JinJieGiftTimeOut");
    if (t > j) {
        setButtonVisible(BtnGift, false);
    } else if (x >= QMServerTime::secondsBetween(init, lastTickTime_) && x < t && !helper()->hasBuyGift(1)) {
        refreshGift(); // the newcomer window just closed: the pack switches
    } else if (x >= t && !helper()->hasBuyGift(1)) {
        setGiftTime(QMServerTime::countdown(now, init + x, x));
    } else if (t < j && !helper()->hasBuyGift(2)) {
        setGiftTime(QMServerTime::countdown(now, init + j, j));
    }
    // Stored last, because the crossing test above needs the time of the previous tick.
    lastTickTime_ = now;
}

void QMMainMenuScene::update(float delta) {
    scrollOffset_ += delta;
    // 256 units times 5 are 1280, the distance between the two layers, so the wrap is seamless. At
    // 256.1 the offset becomes 0.1: the first layer jumps to 0.5 and the second to -1279.5, each
    // taking the place the other has just left.
    if (scrollOffset_ > 256.0f) scrollOffset_ -= 256.0f;
    if (scroll1_) scroll1_->setPositionX(scrollOffset_ * 5.0f);
    if (scroll2_) scroll2_->setPositionX(scrollOffset_ * 5.0f - 1280.0f);
}

// Answers whether the building is open and shows the toast if not; the caller does the navigation
// itself. It asks the player's progress directly and does not read buildEnabled_. Because of the
// toast, use it only in answer to a click.
bool QMMainMenuScene::unlocked(Builds build) {
    if (unlockStage(build) == 0 || stagePassed(unlockStage(build))) {
        return true;
    }
    QMSharedInterface::getInstance()->addToast(kLockedToast);
    return false;
}

// Only requests the list; the dialog opens in onReqRankList() when the reply arrives.
void QMMainMenuScene::onClickEnterRank() {
    if (!unlocked(Rank)) return;
    auto body = std::make_unique<pb::ReqRankListData>();
    body->set_ranklisttype(RANK_POWER);
    body->set_page(0);
    HttpTool::getInstance()->send(RequestId::ReqRankList, std::move(body), true);
}

void QMMainMenuScene::onClickEnterTavern() {
    if (unlocked(Tavern)) QMUIManager::getInstance()->EnterGashapon();
}

void QMMainMenuScene::onClickEnterShop() {
    if (!unlocked(Shop)) return;
    QMShopScene* shop = QMShopScene::createScene();
    if (!shop) return;
    shop->setShopType(SHOP_TRAVEL);
    engine::Director::getInstance()->pushScene(shop);
}

// Picks the chapter the world map opens on. No current chapter, or stage 1 of the first chapter,
// opens the map without a chapter. In guide group 15 the first chapter is forced, whatever the
// player has reached. Otherwise the current chapter is used: chapter 110001 at stage 4 opens
// 110001.
void QMMainMenuScene::onClickEnterBattle() {
    int chapter = 0;
    int stage = 0;
    helper()->getCurrentStage(STORY_NORMAL, chapter, stage);
    QMUIManager* nav = QMUIManager::getInstance();
    if (chapter == 0 || (chapter == kFirstChapter && stage == 1)) {
        nav->EnterWorldMap();
    } else if (QMGuideManager::getInstance()->GetIsInGuide() && QMGuideManager::getInstance()->getGroup() == 15) {
        nav->EnterWorldMap(STORY_NORMAL, kFirstChapter);
    } else {
        nav->EnterWorldMap(STORY_NORMAL, chapter);
    }
}

void QMMainMenuScene::onClickEnterTrans() {
    if (unlocked(Trans)) QMUIManager::getInstance()->EnterFB();
}

void QMMainMenuScene::onClickEnterPvp() {
    if (unlocked(Pvp)) QMUIManager::getInstance()->EnterPvp();
}

void QMMainMenuScene::onClickEnterTower() {
    if (unlocked(Tower)) QMUIManager::getInstance()->EnterTower();
}

void QMMainMenuScene::onClickBattle() { onClickEnterBattle(); }

void QMMainMenuScene::onClickQuest() { QMUIManager::getInstance()->EnterQuest(); }

void QMMainMenuScene::onClickHero() { QMUIManager::getInstance()->EnterHouse(); }

void QMMainMenuScene::onClickBag() {}

void QMMainMenuScene::onClickAchieve() {}

void QMMainMenuScene::onClickSign() {}

void QMMainMenuScene::onClickGift(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!giftDialog_ || !button) return;
    // The tag is 1 or 2 as set by refreshGift(); onClickShouchong() uses 3 with the same dialog.
    giftDialog_->setInfo(button->getTag());
    giftDialog_->open();
}

void QMMainMenuScene::onClickShouchong() {
    if (!giftDialog_) return;
    giftDialog_->setInfo(3);
    giftDialog_->open();
}

void QMMainMenuScene::onClickCharge() { QMUIManager::getInstance()->EnterCharge(); }

// Creates a fresh dialog on each click, unlike the gift and settings dialogs, which are made once
// and opened again.
void QMMainMenuScene::onClickVIP() {
    QMMonthCardBuyDialog* dialog = QMMonthCardBuyDialog::create();
    if (!dialog) return;
    addChild(dialog, 100);
    dialog->enableBlur(root_, 1);
    dialog->open();
}

void QMMainMenuScene::onClickAddCoin() { QMSharedInterface::getInstance()->addBuyCoinDialog(); }

void QMMainMenuScene::onClickAddGem() { QMUIManager::getInstance()->EnterCharge(); }

void QMMainMenuScene::onClickAddPower() { QMSharedInterface::getInstance()->addBuyPowerDialog(POWER_STORY); }

void QMMainMenuScene::onClickSetting() {
    if (settingDialog_) settingDialog_->open();
}

void QMMainMenuScene::onClickRewardCode() {
    QMRewardCodeDialog* dialog = QMRewardCodeDialog::create();
    if (!dialog) return;
    addChild(dialog, 100);
    dialog->enableBlur(root_, 2);
    dialog->open();
}

void QMMainMenuScene::onClickPhoto() {
    // The code panel belongs to developer builds on non-release servers only.
#ifdef QM_DEVELOPER_BUILD
    constexpr bool kDeveloperBuild = true;
#else
    constexpr bool kDeveloperBuild = false;
#endif
    // A constant instead of an #ifdef around the whole body, so the rest of the method is compiled
    // in both kinds of build. The name lookup keeps a second panel from being stacked on an open
    // one.
    if (!kDeveloperBuild || HttpTool::getInstance()->m_serverMode == 1 || getChildByName("waigua")) {
        return;
    }
    engine::Scale9Sprite* panel =
        engine::Scale9Sprite::createWithSpriteFrameName("c_frame.png", engine::Rect(30, 30, 40, 40));
    // Without the sprite frame a plain sprite takes its place, so the code below always has a
    // panel to size and fill.
    if (!panel) panel = engine::Scale9Sprite::create();
    panel->setContentSize(engine::Size(520, 280));
    panel->setPosition(engine::Vec2(640, 360));
    panel->setName("waigua");
    // Order 1000 places the panel above the dialogs, which use 100.
    addChild(panel, 1000);
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Accepts a touch wherever it lands, not just on the panel; with swallowing on, the menu
    // behind gets no touches while the panel is open.
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, panel);

    engine::Scale9Sprite* frame =
        engine::Scale9Sprite::createWithSpriteFrameName("c_frame_dark.png", engine::Rect(30, 30, 40, 40));
    engine::ui::EditBox* box = frame ? engine::ui::EditBox::create(engine::Size(460, 100), frame) : nullptr;
    // Covers both a missing frame sprite and a failed first creation. The box can still be null
    // after this, which is why the callback tests it.
    if (!box) box = engine::ui::EditBox::create(engine::Size(460, 100), "");
    if (box) {
        box->setFontSize(40);
        box->setPosition(engine::Vec2(260, 200));
        panel->addChild(box);
    }
    engine::ui::MenuItemLabel* use = engine::ui::MenuItemLabel::create("Use", [this, box](engine::Ref*) {
        auto body = std::make_unique<pb::ReqUseRewardCodeData>();
        body->set_code(box ? box->getText() : std::string());
        HttpTool::getInstance()->send(RequestId::ReqUseRewardCode, std::move(body), true);
        // Has to come last: the panel owns both the box, whose text is read above, and the menu
        // item whose callback is running.
        removeChildByName("waigua");
    });
    use->setPosition(engine::Vec2(260, 70));
    engine::ui::Menu* menu = engine::ui::Menu::create({use});
    // With the menu at the origin, the item's position counts in panel coordinates; x = 260 is the
    // middle of the 520 wide panel.
    menu->setPosition(engine::Vec2(0, 0));
    panel->addChild(menu);
}

void QMMainMenuScene::onRefreshTopMenuEvent(int, void*) { RefreshTopUi(); }

// Handles both payment events, but a failed one ends here, so it changes no button. A missing
// payload counts as code 0, which matches no product and still updates the first-charge button.
void QMMainMenuScene::onPayResult(int eventId, void* payload) {
    if (eventId == EVENT_PAY_FAILED) {
        return;
    }
    const int payCode = payload ? *static_cast<int*>(payload) : 0;
    if (payCode == kMonthCardPayCode) {
        // Asks for the first card reward right after the purchase, without waiting for the check
        // in the next init().
        HttpTool::getInstance()->send(RequestId::ReqGetMonthCardReward, nullptr, true);
        setButtonVisible(BtnVip, false);
    } else if (payCode == 100005 || payCode == 100006) {
        // refreshGift() asks the helper which packs are bought, so the button changes only if the
        // purchase is already recorded there when this event arrives.
        refreshGift();
    }
    if (!helper()->hasGotShouChong()) {
        setButtonVisible(BtnShouChong, true);
        // Shown without reading the payment record, as the event itself reports a payment.
        buttons_[BtnShouChong].redPoint->setVisible(true);
    }
}

// Opens the rank dialog only for a successful reply marked as the end of the list; earlier parts
// are passed over here. The dialog receives just the list type, not the rows.
void QMMainMenuScene::onReqRankList(const QMHttpResponse& response) {
    const auto* reply = response.body<pb::OnReqRankListData>();
    if (response.rstCode != 0 || !reply || !reply->isend() || !rankDialog_) return;
    rankDialog_->SetInfo(static_cast<RankListType>(reply->ranklisttype()));
    rankDialog_->open();
}

// Shows the rewards in a new dialog that gets its content before it opens. A failed or empty reply
// leaves the screen unchanged.
void QMMainMenuScene::onReqGetMonthCardRewards(const QMHttpResponse& response) {
    const auto* reply = response.body<pb::OnReqGetMonthCardRewardData>();
    if (response.rstCode != 0 || !reply) return;
    QMMonthCardAwardDialog* dialog = QMMonthCardAwardDialog::create();
    if (!dialog) return;
    addChild(dialog, 100);
    dialog->setRewards(rewardsOf(reply->rewards()));
    dialog->open();
}

void QMMainMenuScene::onReqGetVipDailyReward(const QMHttpResponse& response) {
    const auto* reply = response.body<pb::OnReqGetVipDailyRewardData>();
    if (response.rstCode != 0 || !reply) return;
    QMSharedInterface::getInstance()->showAwards(rewardsOf(reply->rewards()));
}

// Hides the button only when the server has confirmed the claim; after an error it stays, so the
// player can try again.
void QMMainMenuScene::onReqGetShouchongRewards(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    setButtonVisible(BtnShouChong, false);
}
