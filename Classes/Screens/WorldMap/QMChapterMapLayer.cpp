/*
 * Shows one chapter at one difficulty and keeps the screen in step with m_storyType and
 * m_chapterId. setInfo and the chapter and difficulty buttons change those fields first, then run
 * the refresh methods that read them. createMap builds the background and the stage flags from the
 * chapter table, the tile map and the player's records, and a flag click leads through
 * onClickStageNode to the stage dialog. The chest needs a server round trip: refreshAwardBtn sends
 * the check, and onReqCheckChapterBox shows the answer and keeps the two condition flags for the
 * award dialog.
 */
#include "Classes/Screens/WorldMap/QMChapterMapLayer.h"

#include "Classes/Data/QMChapterInfo.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Screens/Stage/QMStageInfoDialog.h"
#include "Classes/Screens/WorldMap/QMChapterAwardDialog.h"
#include "Classes/Screens/WorldMap/QMChapterMapStageNode.h"
#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/app/actions/Sequence.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/TMXMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "message.pb.h"

#include <algorithm>
#include <string>

namespace pb = VevovOveDede::HttpMessage;

namespace {

constexpr const char* kEffectJson = "spine/ui/ui_effect.json";
constexpr const char* kEffectAtlas = "spine/ui/ui_effect.atlas";
// Text colour of the difficulty that is not showing; the one showing gets white in
// refreshDifficultBtn.
const engine::Color3B kIdleDifficulty(100, 210, 180);

bool isHard(StoryType type) { return type == STORY_HARD; }

// Both difficulties share their pictures, because the modulo drops the difficulty part of the id:
// 110003 and 120003 with "_title.png" both give "wm_txt_chapter3_title.png".
std::string chapterFrame(int chapterId, const char* suffix) {
    return "wm_txt_chapter" + std::to_string(chapterId % 1000) + suffix;
}

// Table texts become file names here: one that is not a plain relative path
// is refused before anything is read.
std::string checkedPath(const std::string& path) {
    // A refused path comes back as an empty string, which createMap takes as "no such picture" or
    // "no tile map" and skips the load.
    if (engine::FileUtils::isSafeRelativePath(path)) return path;
    engine::logError("ChapterMapLayer: refusing the file name \"%s\" from the chapter table", path.c_str());
    return {};
}

} // namespace

QMChapterMapLayer* QMChapterMapLayer::create() { return engine::makeAutoreleased<QMChapterMapLayer>(); }

bool QMChapterMapLayer::init() {
    if (!QMStaticLayer::init()) return false;
    // Frames are looked up by name in the cache, so the atlas goes in before the layout is built
    // and before any refresh method calls setSpriteFrame.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas);
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;
    m_timeline = getLayoutTimeline();
    LayoutNodes nodes(root, kLayoutFile);
    m_title = nodes.find<engine::Sprite>("sp_title", nodes.find("sp_kuang_title"));
    m_bg = nodes.find<engine::Sprite>("cm_bg");
    m_return = nodes.find<engine::ui::Button>("btn_return");
    m_map = nodes.find<engine::ui::Button>("btn_map");
    m_home = nodes.find<engine::ui::Button>("btn_home");
    m_normal = nodes.find<engine::ui::Button>("btn_normal");
    m_hard = nodes.find<engine::ui::Button>("btn_hard");
    m_pre = nodes.find<engine::ui::Button>("btn_pre");
    m_next = nodes.find<engine::ui::Button>("btn_next");
    // Both difficulty buttons have a child called "txt", so each search is limited to its own
    // button.
    m_normalTxt = nodes.find<engine::ui::TextBMFont>("txt", m_normal);
    m_hardTxt = nodes.find<engine::ui::TextBMFont>("txt", m_hard);
    m_nodeAward = nodes.find("Node_Award");
    m_chest = nodes.find<engine::Sprite>("sp_chapter_award", m_nodeAward);
    m_chestBtn = nodes.find<engine::ui::Button>("btn_chapter_award", m_nodeAward);
    m_nodeMap = nodes.find("Node_Map");
    // The methods below use these nodes without null checks, so init must fail here if the layout
    // lacks one.
    if (!nodes.complete()) return false;

    m_return->addClickEventListener([this](engine::Ref* sender) { onBtnReturnClick(sender); });
    m_map->addClickEventListener([this](engine::Ref* sender) { onBtnMapClick(sender); });
    m_home->addClickEventListener([this](engine::Ref* sender) { onBtnHomeClick(sender); });
    m_normal->addClickEventListener([this](engine::Ref* sender) { onBtnNormalClick(sender); });
    m_hard->addClickEventListener([this](engine::Ref* sender) { onBtnHardClick(sender); });
    m_pre->addClickEventListener([this](engine::Ref* sender) { onBtnPreClick(sender); });
    m_next->addClickEventListener([this](engine::Ref* sender) { onBtnNextClick(sender); });
    m_chestBtn->addClickEventListener([this](engine::Ref* sender) { onBtnChapterAward(sender); });

    // The two dialogs are required and init fails without them, while the two skeleton effects are
    // optional: each use of m_fireAni and m_chestAni has to check for null.
    m_stageDialog = QMStageInfoDialog::create();
    if (!m_stageDialog) return false;
    m_stageDialog->setVisible(false);
    addChild(m_stageDialog, 10);

    m_fireAni = SkeletonManager::getInstance()->createAnimation(kEffectJson, kEffectAtlas);
    if (m_fireAni) {
        m_fireAni->setPosition(Constant::WIN_WIDTH / 2, Constant::WIN_HEIGHT / 2);
        m_fireAni->setOpacity(0);
        // The fire sits beside the map in Node_Map, one level above the map's order 0. It is not
        // part of the map node, so it survives every map change and can fade on its own.
        m_nodeMap->addChild(m_fireAni, 1);
    }

    m_awardDialog = QMChapterAwardDialog::create();
    if (!m_awardDialog) return false;
    m_awardDialog->setVisible(false);
    addChild(m_awardDialog, 10);
    m_currentMap = nullptr;

    m_chestAni = SkeletonManager::getInstance()->createAnimation(kEffectJson, kEffectAtlas);
    if (m_chestAni) {
        m_nodeAward->addChild(m_chestAni, -1);
        m_chestAni->setVisible(false);
    }
    return true;
}

// The "common" animation loops from open to close. init does not insist on a timeline, hence the
// null check here and in onClose.
float QMChapterMapLayer::onOpen() {
    if (m_timeline) m_timeline->play("common", true);
    return 0.0f;
}

float QMChapterMapLayer::onClose() {
    if (m_timeline) m_timeline->pause();
    return 0.0f;
}

// Each observer added here has its matching removal in onStaticExit; keep the two lists equal, so
// that no event is delivered to a layer that has left.
void QMChapterMapLayer::onStaticEnter() {
    ObserverCenter::getInstance()->addObserver(this, &QMChapterMapLayer::onRefreshUI, EVENT_INFO_CHANGE);
    ObserverCenter::getInstance()->addServerObserver(this, &QMChapterMapLayer::onReqCheckChapterBox,
                                                     pb::OnReqCheckChapterBox, 0);
}

void QMChapterMapLayer::onStaticExit() {
    ObserverCenter::getInstance()->removeObserver(this, EVENT_INFO_CHANGE);
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqCheckChapterBox);
}

int QMChapterMapLayer::getChapterId() const { return isOpen() ? m_chapterId : 0; }

int QMChapterMapLayer::getStageIdx() const { return m_stageDialog ? m_stageDialog->getStageIdx() : 0; }

// Finds a button by its layout name, such as "btn_next", and gives null for a name outside this
// list. The chest button is included under "btn_chapter_award".
engine::ui::Button* QMChapterMapLayer::getButton(const char* name) const {
    for (engine::ui::Button* b : {m_return, m_map, m_home, m_normal, m_hard, m_pre, m_next, m_chestBtn}) {
        if (b && b->getName() == name) return b;
    }
    return nullptr;
}

// The two fields are stored first because the refresh methods take no chapter from the caller;
// they read the members.
void QMChapterMapLayer::setInfo(StoryType storyType, int chapterId) {
    m_storyType = storyType;
    m_chapterId = chapterId;
    refreshTitle();
    refreshMap();
    refreshSwithBtn();
    refreshDifficultBtn();
    refreshAwardBtn();
    // refreshMap has already called showFireAni(0), which sets the opacity but starts no
    // animation, so the "huo" loop is started here.
    if (isHard(storyType) && m_fireAni) {
        m_fireAni->setAnimation(0, "huo", true);
        m_fireAni->setOpacity(255);
    }
}

// Opens the chapter and then, if the stage dialog accepts the stage, that dialog on top of it.
// When its setInfo returns false, the chapter map is shown alone.
void QMChapterMapLayer::setInfo(StoryType storyType, int chapterId, int stageId) {
    setInfo(storyType, chapterId);
    if (m_stageDialog->setInfo(storyType, chapterId, stageId)) m_stageDialog->open();
}

void QMChapterMapLayer::refreshTitle() { m_title->setSpriteFrame(chapterFrame(m_chapterId, "_title.png")); }

// Chapter numbers start at 1, so 110001 has no previous button. For 110004 the next button shows
// if 110005 is unlocked in the same difficulty; the click handlers rely on this and do not check
// again.
void QMChapterMapLayer::refreshSwithBtn() {
    m_pre->setVisible(m_chapterId % 1000 != 1);
    m_next->setVisible(PlayerNetDataHelper::getInstance()->isChapterUnlocked(m_storyType, m_chapterId + 1));
}

// The button of the current difficulty is disabled, so a click can only ask for the other one.
void QMChapterMapLayer::refreshDifficultBtn() {
    const bool hard = isHard(m_storyType);
    m_normal->setEnabled(hard);
    m_hard->setEnabled(!hard);
    m_normalTxt->setColor(hard ? kIdleDifficulty : engine::Color3B(255, 255, 255));
    m_hardTxt->setColor(hard ? engine::Color3B(255, 255, 255) : kIdleDifficulty);
}

// A chest already taken is settled from local data, with the open picture, a disabled button and
// no request. Otherwise the look depends on the server's answer.
void QMChapterMapLayer::refreshAwardBtn() {
    const bool hard = isHard(m_storyType);
    if (PlayerNetDataHelper::getInstance()->isChapterRewardGot(m_storyType, m_chapterId)) {
        m_chest->setVisible(true);
        m_chest->setSpriteFrame(hard ? "cm_hard_chest_open.png" : "cm_normal_chest_open.png");
        if (m_chestAni) m_chestAni->setVisible(false);
        m_chestBtn->setEnabled(false);
        return;
    }
    // Until the reply arrives the chest, its animation and its button are all off, so the state of
    // the chapter shown before does not linger.
    m_chestBtn->setEnabled(false);
    m_chest->setVisible(false);
    if (m_chestAni) m_chestAni->setVisible(false);
    auto body = std::make_unique<pb::ReqCheckChapterBoxData>();
    body->set_storytype(m_storyType);
    body->set_chapterid(m_chapterId);
    HttpTool::getInstance()->send(pb::ReqCheckChapterBox, std::move(body), true);
}

// On an error code or a missing body nothing changes, which leaves the chest hidden and its button
// disabled as refreshAwardBtn set them.
void QMChapterMapLayer::onReqCheckChapterBox(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* reply = response.body<pb::OnReqCheckChapterBoxData>();
    if (!reply) return;
    m_conditions[0] = reply->condition1();
    m_conditions[1] = reply->condition2();
    // The button is enabled whether or not the chest is unlocked, so the player can open the
    // dialog and see which conditions are still unmet.
    m_chestBtn->setEnabled(true);
    const bool hard = isHard(m_storyType);
    // The sprite and the skeleton are two looks of one chest, and each branch hides one as it
    // shows the other. An unlocked chest is animated, a locked one is a still picture.
    if (reply->unlock()) {
        m_chest->setVisible(false);
        if (m_chestAni) {
            m_chestAni->setVisible(true);
            m_chestAni->setAnimation(0, hard ? "baoxiang_a1" : "baoxiang_a2", true);
        }
    } else {
        m_chest->setVisible(true);
        m_chest->setSpriteFrame(hard ? "cm_hard_chest.png" : "cm_normal_chest.png");
        if (m_chestAni) m_chestAni->setVisible(false);
    }
}

// Runs on EVENT_INFO_CHANGE. Going through refreshAwardBtn lets a chest that has just been claimed
// turn into the open picture, and a chest not yet taken is checked with the server again.
void QMChapterMapLayer::onRefreshUI(int, void*) { refreshAwardBtn(); }

// Swaps the map at once, without a fade. m_stageNodes holds plain pointers to flags owned by the
// old map, so it is cleared along with that map and before createMap fills it again.
void QMChapterMapLayer::refreshMap() {
    m_nodeMap->removeChildByName(kMapName);
    m_stageNodes.clear();
    m_currentMap = createMap(m_chapterId);
    m_nodeMap->addChild(m_currentMap, 0);
    // The name is what the next refreshMap or switchDifficulty uses to find this map and take it
    // away.
    m_currentMap->setName(kMapName);
    if (isHard(m_storyType)) {
        showFireAni(0);
    } else {
        hideFireAni(0);
    }
}

// Builds a map node for the chapter in the current m_storyType without attaching it; the caller
// adds and names it. If the table row or the tile map is missing, the node comes back without
// flags instead of null, so callers can add it unchecked. The flags are also appended to
// m_stageNodes, which the caller must have cleared.
engine::Node* QMChapterMapLayer::createMap(int chapterId) {
    engine::Node* map = engine::Node::create();
    // Lets the fades in switchDifficulty, which act on this node alone, reach the background and
    // the flags as well.
    map->setCascadeOpacityEnabled(true);
    const auto& chapters = QMDataManager::getInstance()->m_ChapterInfo;
    const Chapter_Info* row = chapters ? chapters->GetChapterInfo(m_storyType, chapterId) : nullptr;
    if (!row) {
        engine::logError("ChapterMapLayer: no chapter row %d of story type %d", chapterId, m_storyType);
        return map;
    }
    const std::string picture = checkedPath("pic/chapterMap/cm_map_" + row->name + ".png");
    // A missing picture costs just the background; the flags are still placed.
    if (engine::Sprite* background = picture.empty() ? nullptr : engine::Sprite::create(picture)) {
        background->setPosition(Constant::WIN_WIDTH / 2, Constant::WIN_HEIGHT / 2);
        map->addChild(background);
    }
    const std::string tiles = checkedPath("tile/chapter/" + row->mapFile + ".tmx");
    const auto tmx = tiles.empty() ? nullptr : engine::TMXMap::load(tiles);
    const engine::TMXObjectGroup* group = tmx ? tmx->objectGroup("objects") : nullptr;
    if (!group) {
        engine::logError("ChapterMapLayer: %s has no object group \"objects\"", tiles.c_str());
        return map;
    }
    PlayerNetData* player = PlayerNetData::getInstance();
    for (const engine::TMXObject& object : group->objects) {
        const engine::TMXProperty* index = object.property("index");
        // An object without an "index" property counts as stage 0.
        const int stageId = index ? index->asInt() : 0;
        const pb::PBStageRecord* record = player->getStageRecord(m_storyType, chapterId, stageId);
        QMChapterMapStageNode* flag = QMChapterMapStageNode::create(
            m_storyType, chapterId, stageId, [this](engine::Ref* sender) { onClickStageNode(sender); });
        if (!flag) continue;
        map->addChild(flag);
        flag->setPosition(object.x, object.y);
        // Flags lower on the screen are drawn over those above them: y 200 gives order 520 and y
        // 500 gives 220.
        flag->setLocalZOrder(static_cast<int>(720.0 - object.y));
        m_stageNodes.push_back(flag);
        // A stage the player has no record of is shown locked.
        if (!record) {
            flag->setState(STAGE_LOCKED);
            continue;
        }
        flag->setState(record->stagestate());
        if (record->stagestate() == STAGE_NEWLY_OPENED) {
            // This has to follow setState, which starts the plain open animation on the same
            // track; the other order would lose the unlock animation.
            flag->playUnlock();
            auto body = std::make_unique<pb::ReqSignStageData>();
            body->set_storytype(m_storyType);
            body->set_chapterid(chapterId);
            body->set_stageid(stageId);
            HttpTool::getInstance()->send(pb::ReqSignStage, std::move(body), false);
        }
    }
    return map;
}

// Zero time switches the fire on at once; otherwise it fades in over the part of the time that
// matches the opacity still missing. Interrupted at opacity 102, a 0.8 s fade takes 0.8 * 153 /
// 255 = 0.48 s.
void QMChapterMapLayer::showFireAni(float time) {
    if (!m_fireAni) return;
    // A fade still running from an earlier switch would go on changing the opacity, so it is
    // stopped first.
    m_fireAni->stopAllActions();
    if (time == 0.0f) {
        m_fireAni->setOpacity(255);
        return;
    }
    m_fireAni->setAnimation(0, "huo", true);
    m_fireAni->runAction(engine::FadeIn::create(time * (255 - m_fireAni->getOpacity()) / 255.0f));
}

// Mirror of showFireAni: from opacity 102 a 0.8 s fade out takes 0.8 * 102 / 255 = 0.32 s, and
// from 0 it takes no time.
void QMChapterMapLayer::hideFireAni(float time) {
    if (!m_fireAni) return;
    m_fireAni->stopAllActions();
    if (time == 0.0f) {
        m_fireAni->setOpacity(0);
        return;
    }
    m_fireAni->clearTracks();
    m_fireAni->runAction(engine::FadeOut::create(time * m_fireAni->getOpacity() / 255.0f));
}

void QMChapterMapLayer::onBtnReturnClick(engine::Ref*) { QMUIManager::getInstance()->EnterMainMenu(); }

void QMChapterMapLayer::onBtnMapClick(engine::Ref*) { close(); }

// Home closes the layer before leaving, while the return button leaves it open. The difference
// shows in getChapterId, which gives 0 once the layer is no longer open.
void QMChapterMapLayer::onBtnHomeClick(engine::Ref*) {
    close();
    QMUIManager::getInstance()->EnterMainMenu();
}

// The difficulty stays the same, so its buttons need no refresh. The id changes first because each
// refresh reads it.
void QMChapterMapLayer::onBtnPreClick(engine::Ref*) {
    --m_chapterId;
    refreshTitle();
    refreshMap();
    refreshSwithBtn();
    refreshAwardBtn();
}

void QMChapterMapLayer::onBtnNextClick(engine::Ref*) {
    ++m_chapterId;
    refreshTitle();
    refreshMap();
    refreshSwithBtn();
    refreshAwardBtn();
}

// Keeps the chapter number and swaps the difficulty part of the id: 120003 becomes 110003.
void QMChapterMapLayer::onBtnNormalClick(engine::Ref*) {
    switchDifficulty(STORY_NORMAL, m_chapterId % 1000 + Constant::ID_TAG_CHAPTER * 1000);
}

// The same chapter may still be locked in hard mode; then a toast says so and the map stays as it
// is.
void QMChapterMapLayer::onBtnHardClick(engine::Ref*) {
    const int target = m_chapterId % 1000 + Constant::ID_TAG_CHAPTER_HARD * 1000;
    if (!PlayerNetDataHelper::getInstance()->isChapterUnlocked(STORY_HARD, target)) {
        QMSharedInterface::getInstance()->addToast("本章困难模式未开启。");
        return;
    }
    switchDifficulty(STORY_HARD, target);
}

// Cross-fades from the old map to the new one. The title is left alone, since the chapter number
// is the same in both difficulties.
void QMChapterMapLayer::switchDifficulty(StoryType storyType, int chapterId) {
    m_storyType = storyType;
    m_chapterId = chapterId;
    refreshDifficultBtn();
    refreshSwithBtn();
    refreshAwardBtn();
    // The old flags stay visible during the fade, so they are disabled to keep a click from
    // opening a stage of the difficulty just left. The list is then emptied for createMap.
    for (QMChapterMapStageNode* flag : m_stageNodes) flag->setEnable(false);
    m_stageNodes.clear();
    // The old map loses its name first, so a second switch during the fade
    // never finds it and exactly one map is called "map".
    if (engine::Node* old = m_nodeMap->getChildByName(kMapName)) {
        old->setName("");
        old->runAction(engine::Sequence::create(engine::FadeOut::create(kSwitchTime), engine::RemoveSelf::create()));
    }
    m_currentMap = createMap(chapterId);
    // Starts transparent so that it fades in over the same kSwitchTime in which the old map fades
    // out.
    m_currentMap->setOpacity(0);
    m_currentMap->runAction(engine::FadeIn::create(kSwitchTime));
    m_nodeMap->addChild(m_currentMap, 0);
    m_currentMap->setName(kMapName);
    if (isHard(storyType)) {
        showFireAni(kSwitchTime);
    } else {
        hideFireAni(kSwitchTime);
    }
}

// The flag passes itself as the sender, so story type, chapter and stage come from the flag and
// not from this layer's fields.
void QMChapterMapLayer::onClickStageNode(engine::Ref* sender) {
    auto* flag = dynamic_cast<QMChapterMapStageNode*>(sender);
    if (!flag) return;
    if (m_stageDialog->setInfo(flag->getStoryType(), flag->getChapterId(), flag->getStageId())) m_stageDialog->open();
}

// Hands over the flags from the last chest check. The button is enabled by onReqCheckChapterBox,
// so a reply has filled them by then.
void QMChapterMapLayer::onBtnChapterAward(engine::Ref*) {
    m_awardDialog->setInfo(m_storyType, m_chapterId, m_conditions);
    m_awardDialog->open();
}
