#pragma once

#include <optional>
#include <string>

#include "engine/base/Ref.h"

// Power regeneration on the server clock. Between fetches the client raises the three
// power pools itself, so the numbers on screen grow while the player waits and after a
// return from the background.
//
// A point falls due each time the server clock crosses a whole multiple of the pool's
// period, counted from time 0 (not a period after the last step), so nothing drifts:
// refreshTime is set to the moment of the pass and only the period it lies in matters.
// Points earned in the background arrive at once, clamped at the pool's max.
//
// The periods are the game-config minutes "Restore_Story_Power", "Restore_Pvp_Power" and
// "Restore_Tower_Power"; a pool whose period is missing or not positive is skipped (and
// logged once) rather than divided by.
//
// Runs on the engine scheduler under the key "timing" from the loading scene's start()
// until the restart's stop(). Main thread only.
class QMTimeManager : public engine::Ref {
public:
    static constexpr float kInterval = 0.016666668f;

    static QMTimeManager* getInstance();
    // Stops the timer and destroys the instance; the next getInstance starts afresh. For tests.
    static void resetInstance();

    void start();
    void stop();
    bool isRunning() const;

    // One regeneration pass; the elapsed time is not used.
    void timingPower(float dt);
    // Points earned between the last step and now: whole periods crossed since time 0.
    static int calPowerRecover(int lastTime, int now, int period);
    // One pass at once.
    void calOffline();
    // One pass at once, running or not, then EVENT_INFO_CHANGE.
    void appEnterForeground();
    void appEnterBackground() {}

    // Type 1 "%d:%02d:%02d" (hours, minutes, seconds), type 2 "%d:%02d" (total minutes,
    // seconds); nothing for any other type.
    static std::optional<std::string> SecondToString(int seconds, int type);

private:
    QMTimeManager() = default;
    ~QMTimeManager() override;

    unsigned m_LoggedBadPeriods = 0; // bit per power type, so a bad period is logged once
};
