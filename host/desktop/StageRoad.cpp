/*
 * Takes one stage from the main menu through the world map and the battle and back, by touches on
 * the game's own controls. play runs once a frame: an active tutorial step goes first, then the
 * running scene picks the function to act. leg_ moves from ToStage to Battle when the battle scene
 * is seen, to Home when the result is dismissed, and to Done at the main menu. look names the
 * situation and starts its reading time, and press taps once that time is over. A road that can
 * not go on leaves its reason in stuck_, after which play does nothing.
 */
#include "host/desktop/StageRoad.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/BattleScene/Dialogs/QMGameEndDialog.h"
#include "Classes/BattleScene/Dialogs/QMGameLevelUpDialog.h"
#include "Classes/BattleScene/Hud/QMGameSkillButton.h"
#include "Classes/BattleScene/Hud/QMGameUILayer.h"
#include "Classes/BattleScene/Menus/QMPveBattleMenu.h"
#include "Classes/BattleScene/Menus/QMPvePrepareMenu.h"
#include "Classes/BattleScene/Pve/PvePhase.h"
#include "Classes/BattleScene/Pve/QMPveController.h"
#include "Classes/BattleScene/Pve/QMPveScene.h"
#include "Classes/BattleScene/Spawner/QMStageController.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Screens/Guide/QMGuideLayer.h"
#include "Classes/Screens/Guide/QMGuideManager.h"
#include "Classes/Screens/MainMenu/QMMainMenuScene.h"
#include "Classes/Screens/Stage/QMStageInfoDialog.h"
#include "Classes/Screens/WorldMap/QMChapterMapLayer.h"
#include "Classes/Screens/WorldMap/QMChapterMapStageNode.h"
#include "Classes/Screens/WorldMap/QMWorldMapScene.h"
#include "host/desktop/RoadDialog.h"
#include "engine/app/Director.h"
#include "engine/input/TouchInjector.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

namespace host {
namespace {

// The last three digits of the id are the chapter, so 110003 and 12 give "3-12".
std::string stageName(int chapterId, int stageId) {
    return std::to_string(chapterId % 1000) + "-" + std::to_string(stageId);
}

// The world map's own return button (the chapter map over it has one too).
engine::Node* worldMapReturn(QMWorldMapScene* map) {
    for (engine::Node* child : map->getChildren()) {
        if (child == map->getChapterMap()) continue;
        if (engine::Node* button = child->findDescendantByName("btn_return")) return button;
    }
    return nullptr;
}

} // namespace

StageRoad::StageRoad(int chapterId, int stageId, Say say)
    : chapterId_(chapterId), stageId_(stageId), say_(std::move(say)) {
    // Registered for the object's whole life; the destructor has to take it back, or a later wave
    // would call into a destroyed object.
    ObserverCenter::getInstance()->addObserver(this, &StageRoad::onWave, EVENT_NEW_WAVE_START);
}

StageRoad::~StageRoad() { ObserverCenter::getInstance()->removeObserver(this, EVENT_NEW_WAVE_START); }

void StageRoad::onWave(int, void* payload) {
    // Waves are told only while the road is in its battle; leg_ is set there by the first
    // playBattle call.
    if (leg_ != Leg::Battle) return;
    const QMStageController* spawner = QMGameState::getInstance()->stageController;
    // The payload, when there is one, points to the boss flag; a wave without one counts as
    // ordinary.
    const bool boss = payload != nullptr && *static_cast<bool*>(payload);
    say_("wave " + std::to_string(spawner ? spawner->getWaveIndex() : 0) + "/" +
         std::to_string(spawner ? spawner->getTotalWave() : 0) + (boss ? " (boss)" : ""));
}

// Called before press in each branch. An unchanged text lets the frames add up; a new one sets
// them to zero, so press refuses until the new situation has been looked at for kReadingFrames.
void StageRoad::look(const std::string& situation) {
    if (situation == situation_) return;
    situation_ = situation;
    readFrames_ = 0;
}

// True only when a tap landed in this very call. `what` is both the printed line and the identity
// of the press: the same text in a row counts as a repeat, so a text that changes from one try to
// the next would never be found stuck.
bool StageRoad::press(engine::Node* node, const std::string& what) {
    if (readFrames_ < kReadingFrames) return false;
    repeats_ = what == lastPress_ ? repeats_ + 1 : 0;
    lastPress_ = what;
    // Reset for a missed tap too, so tries are a full reading time apart.
    readFrames_ = 0;
    // The first try has repeats_ 0, so kMaxRepeats tries are made and the next one gives up
    // without tapping. lastTapMissed_ still describes the try before and chooses the reason.
    if (repeats_ >= kMaxRepeats) {
        stuck_ = lastTapMissed_ ? what + ": there is nothing to press" : "pressing " + what + " changes nothing";
        return false;
    }
    // A control that is hidden for a moment (an animation, a dialog closing) is tried again after a look.
    lastTapMissed_ = !engine::TouchInjector().tapNode(node);
    if (!lastTapMissed_) say_(repeats_ == 0 ? what : what + " (again)");
    return !lastTapMissed_;
}

// True means the tutorial owns this frame and play must not press anything else, even if nothing
// was tapped. False leaves the frame to the scene.
bool StageRoad::followGuide() {
    if (!QMGuideManager::exists()) return false;
    QMGuideManager* guide = QMGuideManager::getInstance();
    QMGuideLayer* layer = guide->getGuideLayer();
    if (!guide->GetIsInGuide() || layer == nullptr || !layer->isRunning()) return false;
    // A group's last step moves the position on to the next group (step 0) while its highlight still shows.
    const std::string step = guide->getStep() == 0
        ? "the last step of tutorial group " + std::to_string(guide->getGroup() - 1)
        : "tutorial step " + std::to_string(guide->getGroup()) + "." + std::to_string(guide->getStep());
    look(step);
    // While the step waits out its delay it is hidden and every touch is blocked: the player waits too.
    if (!layer->isGuideEnabled() || !layer->isVisible()) return true;
    press(layer->getHighlight(), step + ": its highlight tapped");
    return true;
}

void StageRoad::play() {
    if (leg_ == Leg::Done || !stuck_.empty()) return;
    // Counted before any look, so a situation first seen in this frame starts at 0 and reaches 1
    // in the next.
    ++readFrames_;
    if (followGuide()) return;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (auto* menu = dynamic_cast<QMMainMenuScene*>(scene)) {
        playMainMenu(menu);
    } else if (auto* map = dynamic_cast<QMWorldMapScene*>(scene)) {
        playWorldMap(map);
    } else if (auto* battle = dynamic_cast<QMPveScene*>(scene)) {
        playBattle(battle);
    } else {
        // Gives scenes in between a situation of their own, so a screen met again after them gets
        // a fresh reading time.
        look("elsewhere");
    }
}

void StageRoad::playMainMenu(QMMainMenuScene* menu) {
    look("main menu");
    // Arriving is enough to finish: nothing is pressed here on the way home, and later calls to
    // play return at once.
    if (leg_ == Leg::Home) {
        leg_ = Leg::Done;
        say_("back at the main menu after stage " + stageName(chapterId_, stageId_));
        return;
    }
    if (leg_ == Leg::ToStage) press(menu->getBuildButton(QMMainMenuScene::Battle), "main menu: battle pressed");
}

void StageRoad::playWorldMap(QMWorldMapScene* map) {
    QMChapterMapLayer* chapter = map->getChapterMap();
    // A chapter map that is closing counts as closed, so no press goes to a control that is about
    // to leave.
    const bool chapterOpen = chapter != nullptr && chapter->isOpen() && !chapter->isClosing();
    if (leg_ == Leg::Home) {
        // After the result: home from the chapter map, or back from the world map.
        if (chapterOpen) {
            look("chapter map");
            press(chapter->getButton("btn_home"), "chapter map: home pressed");
        } else {
            look("world map");
            press(worldMapReturn(map), "world map: return pressed");
        }
        return;
    }
    if (leg_ != Leg::ToStage) return;
    // The world map's areas are also used when another chapter is open; the road goes on only from
    // the chapter it wants.
    if (!chapterOpen || chapter->getChapterId() != chapterId_) {
        look("world map");
        for (engine::ui::Button* area : map->getAreaButtons()) {
            if (area != nullptr && area->getTag() == chapterId_) {
                press(area, "world map: chapter " + std::to_string(chapterId_ % 1000) + " opened");
                return;
            }
        }
        // A missing area is final only after the reading time, so a map still being filled is not
        // given up on its first frame.
        if (readFrames_ >= kReadingFrames)
            stuck_ = "the world map has no area for chapter " + std::to_string(chapterId_);
        return;
    }
    QMStageInfoDialog* dialog = chapter->getStageInfoDialog();
    // Only the dialog of the wanted stage is started. If another stage's dialog is open, the code
    // below goes for the right flag instead.
    if (dialog != nullptr && dialog->isOpen() && !dialog->isClosing() && dialog->getStageIdx() == stageId_) {
        look("stage dialog");
        press(dialog->findDescendantByName("btn_start"),
              "stage dialog " + stageName(chapterId_, stageId_) + ": start pressed");
        return;
    }
    look("chapter map");
    for (QMChapterMapStageNode* flag : chapter->getStageNodes()) {
        if (flag == nullptr || flag->getStageId() != stageId_) continue;
        // Pressing would not help here, so a locked stage ends the road at once instead of after
        // repeated tries.
        if (flag->getState() == STAGE_LOCKED) {
            stuck_ = "stage " + stageName(chapterId_, stageId_) + " is locked";
            return;
        }
        press(flag->getButton(), "chapter map: stage " + stageName(chapterId_, stageId_) + " chosen");
        return;
    }
    if (readFrames_ >= kReadingFrames) stuck_ = "the chapter map has no flag for stage " + std::to_string(stageId_);
}

void StageRoad::playBattle(QMPveScene* battle) {
    QMGameUILayer* hud = battle->getHud();
    // Without a controller the phase is -1, which matches no branch and ends in "deciding" below,
    // where the road just waits.
    const int phase = battle->getController() ? battle->getController()->getCurStateId() : -1;
    // Only the way out changes the leg here; on the way home the battle scene may still be
    // running, and Home has to survive that.
    if (leg_ == Leg::ToStage) leg_ = Leg::Battle;
    if (phase == PVE_PREPARE) {
        QMPvePrepareMenu* prepare = hud->getPrepareMenu();
        // A team below the player's limit is asked about first; going on with it is the player's choice.
        if (QMCommonDialog* question = openQuestion(prepare)) {
            look("prepare menu question");
            press(question->getOkButton(), "prepare menu asks \"" + questionText(question) + "\"; OK pressed");
            return;
        }
        look("prepare menu");
        if (prepare->isOpen() && !prepare->isClosing()) {
            press(prepare->getStartButton(),
                  "prepare menu: " + std::to_string(prepare->getInBattleHeroCount()) +
                      " heroes in the team; start pressed");
        }
        return;
    }
    QMPveBattleMenu* menu = hud->getBattleMenu();
    if (phase == PVE_TO_BATTLE || phase == PVE_BATTLE) {
        look("battle");
        // Nothing is left to do once auto battle is on: the fight runs by itself and the road
        // waits for the next phase.
        if (QMUserSetting::getInstance()->autoBattle || !menu->isOpen() || menu->isClosing()) return;
        if (menu->getAutoButton()->isVisible()) {
            press(menu->getAutoButton(), "battle menu: auto battle switched on");
        } else if (phase == PVE_BATTLE) {
            // Touch is used only in PVE_BATTLE; during PVE_TO_BATTLE a hidden auto button is
            // simply waited for.
            fightByTouch(menu);
        }
        return;
    }
    QMGameEndDialog* end = hud->getEndDialog();
    // Covers every frame between the fight and an open result dialog, so the result is not read
    // before the dialog shows it.
    if (phase != PVE_END || !end->isOpen() || end->isClosing()) {
        look("deciding");
        return;
    }
    if (!resultSaid_) {
        resultSaid_ = true;
        sayResult();
    }
    QMGameLevelUpDialog* levelUp = end->getLevelUpDialog();
    // The level-up dialog is answered before the result dialog's own button, and the result's
    // reading time begins only after it.
    if (levelUp != nullptr && levelUp->isOpen() && !levelUp->isClosing()) {
        look("level up");
        press(levelUp->getSureButton(), "level-up dialog: OK pressed");
        return;
    }
    // Two texts on purpose: when the counting ends the situation changes, readFrames_ goes back to
    // 0 and the full kResultFrames are waited with the final numbers showing.
    look(end->isCounting() ? "result counting" : "result");
    if (end->isCounting() || readFrames_ < kResultFrames) return;
    const std::string button = end->getButtonText() ? end->getButtonText()->getString() : std::string("OK");
    // The leg changes only when the tap landed; a miss leaves it at Battle and the button is tried
    // again.
    if (press(end->getMainButton(), "result dialog: " + button + " pressed")) leg_ = Leg::Home;
}

void StageRoad::fightByTouch(QMPveBattleMenu* menu) {
    // The stages that teach the fight offer no auto battle: the player taps
    // each main skill as it becomes ready, and the hero aims it.
    if (!touchFight_) {
        touchFight_ = true;
        say_("battle menu: no auto battle on this stage; the skills are cast by touch");
    }
    // The count is reset only when a ready skill is found. If none is ready it stays at the limit,
    // so the next skill to become ready is tapped without a further wait.
    if (++touchFrames_ < kTouchFrames) return;
    for (QMGameSkillButton* button : menu->getSkillButtons()) {
        if (button == nullptr || !button->isReady()) continue;
        // One skill per round, the first ready one in button order. The pause starts even if the
        // tap misses, which then prints nothing.
        touchFrames_ = 0;
        const auto* hero = dynamic_cast<const QMBaseHero*>(button->getSkill()->getOwner());
        const std::string who = hero ? VornTools::getItemName(REWARD_HERO, hero->getHeroId()) : std::string("a hero");
        if (engine::TouchInjector().tapNode(button)) say_("touch: the main skill of " + who + " cast");
        return;
    }
}

void StageRoad::sayResult() {
    const QMGameState* state = QMGameState::getInstance();
    const QMStageController* spawner = state->stageController;
    const QMBaseShip* ship = state->getShip();
    // A missing ship, state or spawner is told as 0, so the result line always has the same form.
    const int hp = ship && ship->getState() ? ship->getState()->getCurHp() : 0;
    const bool win = state->result == BattleResult::Win;
    say_(std::string(win ? "won" : "lost") + " after " + std::to_string(spawner ? spawner->getWaveIndex() : 0) +
         " of " + std::to_string(spawner ? spawner->getTotalWave() : 0) + " waves; ship hit points left " +
         std::to_string(hp));
    if (state->awards.empty()) say_("no rewards");
    for (const Reward& award : state->awards) {
        // The raw type pair follows the name, so a reward can be identified even if two share a
        // name.
        say_("reward " + VornTools::getItemName(award.mainType, award.subType) + " x " + std::to_string(award.count) +
             " (" + std::to_string(award.mainType) + "/" + std::to_string(award.subType) + ")");
    }
}

} // namespace host
