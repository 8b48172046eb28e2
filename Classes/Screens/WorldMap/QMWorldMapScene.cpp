/*
 * Builds the world map with one clickable area per normal chapter, and holds the chapter map layer
 * hidden above it. A click on an unlocked area, or a restored scene state, fills that layer
 * through setInfo and then opens it. getSceneState and setSceneState exchange the same three
 * numbers, story type, chapter and stage, so that the player can return to the place they left.
 */
#include "Classes/Screens/WorldMap/QMWorldMapScene.h"

#include "Classes/Data/QMChapterInfo.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Screens/WorldMap/QMChapterMapLayer.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <string>

engine::Scene* QMWorldMapScene::createScene() { return create(); }

QMWorldMapScene* QMWorldMapScene::create() { return engine::makeAutoreleased<QMWorldMapScene>(); }

bool QMWorldMapScene::init() {
    if (!Scene::init()) return false;
    setName(kSceneName); // the navigator's name, which the road player and the logs go by
    // Loaded here as well as in the chapter map layer, because the loop below sets frames by name
    // before that layer is created.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(QMChapterMapLayer::kAtlas);
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);
    LayoutNodes nodes(root, kLayoutFile);
    m_return = nodes.find<engine::ui::Button>("btn_return");
    if (!nodes.complete()) return false;
    m_return->addClickEventListener([this](engine::Ref* sender) { onBtnReturnClick(sender); });

    const auto& chapters = QMDataManager::getInstance()->m_ChapterInfo;
    // Without the chapter table the scene still opens, with no areas wired up.
    if (chapters) {
        for (const auto& [id, row] : chapters->getAllChapter(STORY_NORMAL)) {
            if (!row) continue;
            // A chapter the layout has no area for is logged and left out.
            LayoutNodes area(root, kLayoutFile);
            engine::Node* holder = area.find("chapter_" + row->name);
            auto* cover = area.find<engine::Sprite>("sp_black", holder);
            auto* button = area.find<engine::ui::Button>("btn", holder);
            auto* name = area.find<engine::Sprite>("sp_name", holder);
            auto* text = area.find<engine::Sprite>("txt_name", name);
            if (!area.complete()) continue;
            // Both lists grow together, and only for complete areas, so the same index means the
            // same area in each.
            m_covers.push_back(cover);
            m_buttons.push_back(button);
            // The tag carries the chapter id to onAreaClick, which has no other way to tell the
            // areas apart.
            button->setTag(row->id);
            if (PlayerNetDataHelper::getInstance()->isChapterUnlocked(STORY_NORMAL, row->id)) {
                cover->setVisible(false);
                name->setVisible(true);
                // Only unlocked areas get a listener, so a click on a covered one does nothing.
                button->addClickEventListener([this](engine::Ref* sender) { onAreaClick(sender); });
                text->setSpriteFrame("wm_txt_chapter" + std::to_string(row->id % 1000) + "_name.png");
            } else {
                cover->setVisible(true);
                name->setVisible(false);
                text->setVisible(false);
            }
        }
    }

    if (engine::SkeletonAnimation* clouds =
            SkeletonManager::getInstance()->createAnimation("spine/ui/ui_effect.json", "spine/ui/ui_effect.atlas")) {
        addChild(clouds);
        clouds->setPosition(Constant::WIN_WIDTH / 2, Constant::WIN_HEIGHT / 2);
        clouds->setAnimation(0, "yun", true);
    }

    m_chapterMap = QMChapterMapLayer::create();
    if (!m_chapterMap) return false;
    // The high order puts the chapter map over the layout and the clouds. It stays hidden until
    // setInfo has given it a chapter.
    addChild(m_chapterMap, 100);
    m_chapterMap->setVisible(false);
    return true;
}

// Reopens a saved place, but no further than the player has got. A chapter of 0 means the world
// map alone, and -1 asks for the current chapter. With current chapter 110004 and stage 3, a saved
// 110004 stage 2 reopens with its stage dialog, stage 5 gives the chapter without it, and a saved
// 110006 falls back to 110004.
void QMWorldMapScene::setSceneState(const std::vector<int>& state) {
    // A short or empty state reads as zeros, which ends at the chapter check below.
    auto at = [&state](size_t i) { return i < state.size() ? state[i] : 0; };
    const int story = at(0);
    const int chapter = at(1);
    const int stage = at(2);
    if (chapter == 0) return;
    // A saved state of an unknown story type, or for a player without any
    // record of that type, leaves the world map as it is.
    if (story != STORY_NORMAL && story != STORY_HARD) return;
    const auto type = static_cast<StoryType>(story);
    // Zero stands for "no record": if getCurrentStage leaves current at 0, the check below stays
    // on the world map.
    int current = 0;
    int currentStage = 0;
    PlayerNetDataHelper::getInstance()->getCurrentStage(type, current, currentStage);
    const auto& chapters = QMDataManager::getInstance()->m_ChapterInfo;
    auto known = [&](int id) { return chapters && chapters->GetChapterInfo(type, id) != nullptr; };
    if (current == 0 || !known(current)) {
        engine::logError("WorldMapScene: no current chapter of story type %d; staying on the world map", story);
        return;
    }
    if (chapter == -1) {
        m_chapterMap->setInfo(type, current);
    } else if (stage != 0) {
        if (current < chapter || (chapter == current && currentStage < stage) || !known(chapter)) {
            m_chapterMap->setInfo(type, current);
        } else {
            m_chapterMap->setInfo(type, chapter, stage);
        }
    } else {
        // Within one difficulty the ids rise with the chapter number, so the smaller id is the
        // earlier chapter.
        m_chapterMap->setInfo(type, std::min(current, chapter));
    }
    m_chapterMap->open();
}

// The order must match what setSceneState reads. With the chapter map closed the chapter is 0, so
// restoring that state leaves the world map showing.
SceneState QMWorldMapScene::getSceneState() {
    return SceneState{kSceneName,
                      {m_chapterMap->getStoryType(), m_chapterMap->getChapterId(), m_chapterMap->getStageIdx()}};
}

void QMWorldMapScene::onAreaClick(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    // The areas come from the normal chapter list, so the story type is fixed; hard mode is
    // reached by the switch inside the chapter map.
    m_chapterMap->setInfo(STORY_NORMAL, button->getTag());
    m_chapterMap->open();
}

void QMWorldMapScene::onBtnReturnClick(engine::Ref*) { QMUIManager::getInstance()->EnterMainMenu(); }
