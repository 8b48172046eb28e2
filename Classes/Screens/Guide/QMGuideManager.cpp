/*
 * Moves the tutorial through its groups and steps and keeps group_ and step_ as the position that
 * is shown and saved. Events enter through the two observers and taps through showNext; each path
 * changes the position and then calls show, which creates the overlay on demand. A step of type 1
 * is saved when it appears, one of type 2 when it is tapped. Saving an end point first moves the
 * position to the next group at step 0. The saved position should be loaded before triggers
 * arrive, since they are compared with group_.
 */
#include "Classes/Screens/Guide/QMGuideManager.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Data/QMSingletons.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Screens/Guide/QMGuideLayer.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/Layer.h"

#include "message.pb.h"

#include <utility>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// Holds the pointer apart from getInstance, so exists and resetInstance can look at it without
// creating a manager.
QMGuideManager*& slot() {
    static QMGuideManager* instance = nullptr;
    return instance;
}

const Guide_Info* row(int group, int step) {
    return QMDataManager::getInstance()->m_GuideInfo->getInfoByTypeAndStep(group, step);
}

bool isEndPoint(int group, int step) { return QMDataManager::getInstance()->m_GuideInfo->isEndPoint(group, step); }

bool isSkillStep(int group, int step) {
    return group == 1 &&
        (step == Constant::SPECIAL_RELEASE_SKILL_GUIDE1 || step == Constant::SPECIAL_RELEASE_SKILL_GUIDE2);
}

} // namespace

QMGuideManager* QMGuideManager::getInstance() {
    QMGuideManager*& instance = slot();
    if (!instance) {
        instance = new QMGuideManager();
        instance->init();
    }
    return instance;
}

bool QMGuideManager::exists() { return slot() != nullptr; }

void QMGuideManager::resetInstance() {
    // The slot is emptied first, so exists already answers false during the teardown. The release
    // gives up the reference held since new, and the destructor then removes the observers.
    if (QMGuideManager* instance = std::exchange(slot(), nullptr)) {
        instance->clean();
        instance->release();
    }
}

QMGuideManager::QMGuideManager() {
    ObserverCenter* center = ObserverCenter::getInstance();
    center->addObserver(this, &QMGuideManager::getShowGuideEvent, EVENT_SHOW_GUIDE);
    center->addObserver(this, &QMGuideManager::getResumeGuideEvent, EVENT_RESUME_GUIDE);
}

QMGuideManager::~QMGuideManager() {
    ObserverCenter::getInstance()->removeObserver(this, EVENT_SHOW_GUIDE);
    ObserverCenter::getInstance()->removeObserver(this, EVENT_RESUME_GUIDE);
}

bool QMGuideManager::init() {
    layer_ = nullptr;
    return true;
}

void QMGuideManager::load() {
    PlayerNetData* player = PlayerNetData::getInstance();
    group_ = player->getGameRecord(GAME_GUIDE_TYPE);
    step_ = player->getGameRecord(GAME_GUIDE_INDEX);
    // A new player's record of 0 becomes group 1, an odd group, so trigger 0 can start it from the
    // table's next resume point.
    if (group_ == 0) {
        group_ = 1;
    }
    inGuide_ = false;
}

void QMGuideManager::save() {
    auto body = std::make_unique<pb::ReqUpdateGuideStepData>();
    body->set_guidetype(group_);
    body->set_guideindex(step_);
    HttpTool::getInstance()->send(RequestId::ReqUpdateGuideStep, std::move(body), false);
}

void QMGuideManager::show() {
    inGuide_ = true;
    if (!layer_) {
        layer_ = QMGuideLayer::create();
        if (!layer_) {
            return;
        }
        QMSharedInterface::getInstance()->m_NotifyLayer->addChild(layer_);
    }
    layer_->SetInfo(group_, step_);
    const Guide_Info* shown = row(group_, step_);
    if (shown && shown->stepType == 1) {
        // The position moves on while the overlay still shows the old step: an end point in group
        // 3 is saved as group 4, step 0, which is the state showNext then meets on the tap.
        if (isEndPoint(group_, step_)) {
            ++group_;
            step_ = 0;
        }
        save();
    }
}

void QMGuideManager::getShowGuideEvent(int, void* payload) {
    if (!payload) return;
    const int trigger = *static_cast<int*>(payload);
    // Trigger 0 resumes an interrupted group. Even groups are finished and stay idle, and a resume
    // index of 0 means there is nothing to show.
    if (trigger == 0) {
        if (group_ % 2 == 1) {
            step_ = QMDataManager::getInstance()->m_GuideInfo->getNextResumePointIndex(group_, step_);
            if (step_ != 0) {
                show();
            }
        }
        return;
    }
    if (trigger != group_ + 1) {
        return;
    }
    // Rejects even triggers that passed the order check, such as trigger 2 while group_ is 1.
    switch (trigger) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 9:
        case 11:
        case 13: break;
        default: return; // no group starts
    }
    group_ = trigger;
    step_ = 1;
    show();
    if (trigger == 9) {
        ObserverCenter::getInstance()->notify(EVENT_GAME_PAUSE);
    } else if (trigger == 11) {
        engine::Analytics::getInstance()->event("player_guide", "award");
        engine::Analytics::getInstance()->endPage("player_guide_time");
    } else if (trigger == 13) {
        engine::Analytics::getInstance()->event("player_guide", "hardmode");
    }
}

void QMGuideManager::getResumeGuideEvent(int, void* payload) {
    if (!payload) return;
    const auto* resume = static_cast<ResumeGuidePayload*>(payload);
    // A resume event meant for another group must not shift the current position.
    if (resume->groupId != group_) {
        return;
    }
    step_ += resume->stepIncrement;
    if (!row(group_, step_)) {
        return; // the step stays advanced
    }
    // The pause raised for a skill step is lifted by showNext when that step is tapped.
    if (isSkillStep(group_, step_)) {
        ObserverCenter::getInstance()->notify(EVENT_GAME_PAUSE);
    }
    show();
}

// Two jumps break the plain count: group 5 goes from step 5 to 8, and group 13 from step 3 to 6.
int QMGuideManager::nextStep(int group, int step) {
    if (group == 5 && step == 5) return 8;
    if (group == 13 && step == 3) return 6;
    return step + 1;
}

void QMGuideManager::showNext() {
    const Guide_Info* tapped = row(group_, step_);
    if (!tapped) {
        // A group's last step saved when shown leaves the position on the
        // even group: its tap ends the overlay instead of leaving every touch
        // outside the highlight blocked until the next trigger.
        clean();
        return;
    }
    if (isSkillStep(group_, step_)) {
        ObserverCenter::getInstance()->notify(EVENT_GAME_RESUME);
    }
    // An end point sets step_ to 0 in the even group, so the lookup below asks for that group's
    // step 1 and, finding no row, closes the overlay.
    if (tapped->stepType == 2) {
        if (isEndPoint(group_, step_)) {
            ++group_;
            step_ = 0;
        }
        save();
    }
    const int next = nextStep(group_, step_);
    if (row(group_, next)) {
        step_ = next;
        show();
    } else {
        clean();
    }
}

void QMGuideManager::clean() {
    inGuide_ = false;
    if (layer_) {
        // Removing the layer drops its parent's reference, so this one keeps it alive until the
        // function ends. Its listeners are removed while it is still whole.
        engine::RefPtr<QMGuideLayer> keep(layer_);
        layer_->clean();
        layer_->removeFromParentAndCleanup(true);
        layer_ = nullptr;
    }
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMGuideManager", QMSingletons::kScreens,
                                                     &QMGuideManager::resetInstance};
