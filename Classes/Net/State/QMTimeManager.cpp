/*
 * Raises the power pools from the server clock, on each timer tick or on demand when the app
 * returns. A pass reads each pool and its configured period, lets calPowerRecover count the points
 * due, hands them to PlayerNetData and notifies listeners. The timer only decides how often a pass
 * runs; the amount comes from timestamps, so late or skipped ticks lose nothing.
 */
#include "Classes/Net/State/QMTimeManager.h"

#include <new>

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "Classes/Data/QMSingletons.h"

namespace {
const char* const kTimerKey = "timing";

struct PowerPeriod {
    PowerType type;
    const char* configKey;
};

constexpr PowerPeriod kPeriods[] = {
    {POWER_STORY, "Restore_Story_Power"},
    {POWER_PVP, "Restore_Pvp_Power"},
    {POWER_TOWER, "Restore_Tower_Power"},
};

QMTimeManager*& instanceSlot() {
    static QMTimeManager* instance = nullptr;
    return instance;
}

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
} // namespace

QMTimeManager* QMTimeManager::getInstance() {
    QMTimeManager*& slot = instanceSlot();
    if (!slot) slot = new (std::nothrow) QMTimeManager();
    return slot;
}

void QMTimeManager::resetInstance() {
    QMTimeManager*& slot = instanceSlot();
    if (!slot) return;
    // The timer must go before the release, since its callback holds a bare this. instanceIfExists
    // keeps a reset from creating a Director merely to unschedule.
    if (engine::Director* director = engine::Director::instanceIfExists())
        director->getScheduler()->unschedule(kTimerKey, slot);
    slot->release();
    slot = nullptr;
}

QMTimeManager::~QMTimeManager() = default;

void QMTimeManager::start() {
    // The target and kTimerKey together name this timer; stop, isRunning and resetInstance must
    // pass the same pair to find it.
    scheduler()->schedule([this](float dt) { timingPower(dt); }, this, kInterval, engine::Scheduler::kRepeatForever,
                          0.0f, false, kTimerKey);
}

void QMTimeManager::stop() { scheduler()->unschedule(kTimerKey, this); }

bool QMTimeManager::isRunning() const {
    engine::Director* director = engine::Director::instanceIfExists();
    return director && director->getScheduler()->isScheduled(kTimerKey, this);
}

int QMTimeManager::calPowerRecover(int lastTime, int now, int period) {
    if (period <= 0) return 0;
    // Each division counts the periods completed since time 0. With period 300, a step from 290 to
    // 310 gives 1 - 0 = 1 point after only 20 seconds, while 310 to 590 gives 1 - 1 = 0.
    return now / period - lastTime / period;
}

void QMTimeManager::timingPower(float) {
    PlayerNetData* player = PlayerNetData::getInstance();
    QMGameConfig* config = QMDataManager::getInstance()->m_GameConfig.get();
    // Read once, so the pools of one pass are all measured against the same moment.
    const int now = PlayerNetDataHelper::nowTime();
    for (const PowerPeriod& entry : kPeriods) {
        const auto* power = player->getPower(entry.type);
        if (!power || power->count() >= power->max()) continue;
        // Minutes become seconds in 64 bits, so a large config value cannot overflow before the
        // range test below; 6 minutes give 360.
        const int64_t period = static_cast<int64_t>(config->getInt32(entry.configKey)) * 60;
        if (period <= 0 || period > INT32_MAX) {
            // One bit per pool keeps the error from being logged on every tick. The shift needs a
            // PowerType value smaller than the bit width of unsigned.
            const unsigned bit = 1u << static_cast<unsigned>(entry.type);
            if (!(m_LoggedBadPeriods & bit)) {
                m_LoggedBadPeriods |= bit;
                engine::logError("power regeneration: game config \"%s\" holds no usable period; pool %d is not "
                                 "regenerated",
                                 entry.configKey, static_cast<int>(entry.type));
            }
            continue;
        }
        const int points = calPowerRecover(power->refreshtime(), now, static_cast<int>(period));
        // A server clock corrected backwards across a period boundary makes the count negative;
        // such a pass changes nothing.
        if (points > 0) {
            player->addPower(entry.type, points);
            ObserverCenter::getInstance()->notify(EVENT_LOCAL_POWER_CHANGED, nullptr);
        }
    }
}

void QMTimeManager::calOffline() { timingPower(0.0f); }

void QMTimeManager::appEnterForeground() {
    // The pass comes first, so listeners of EVENT_INFO_CHANGE read pools that already include the
    // time spent in the background.
    calOffline();
    ObserverCenter::getInstance()->notify(EVENT_INFO_CHANGE, nullptr);
}

std::optional<std::string> QMTimeManager::SecondToString(int seconds, int type) {
    if (type != 1 && type != 2) return std::nullopt;
    return VornTools::timestampToString(seconds, type);
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMTimeManager", QMSingletons::kNetState,
                                                     &QMTimeManager::resetInstance};
