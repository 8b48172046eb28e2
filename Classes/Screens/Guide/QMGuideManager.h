#pragma once
// The tutorial: the player's position as a group and a step, started by the
// triggers the game raises (EVENT_SHOW_GUIDE), advanced by taps inside the
// highlighted area or by EVENT_RESUME_GUIDE, shown through QMGuideLayer on the
// notification node and saved on the server (request 64).
//
// Odd groups run; the even number after a group means it is finished and the
// next trigger (group + 1) is awaited, so groups run in order. The steps come
// from the guide table; the table of transitions is in the .cpp.
//
// Main thread only.

#include "engine/base/Ref.h"

class QMGuideLayer;

class QMGuideManager : public engine::Ref {
public:
    static QMGuideManager* getInstance();
    // Removes the overlay and the observers and forgets the manager (tests).
    static void resetInstance();
    static bool exists();

    // The saved position (game records 8 and 9); group 0 becomes 1.
    void load();
    void save();
    void show();
    void showNext();
    void clean();

    bool GetIsInGuide() const { return inGuide_; }
    bool GetIsInGuide(int group) const { return group == group_; }
    int getGroup() const { return group_; }
    int getStep() const { return step_; }
    QMGuideLayer* getGuideLayer() const { return layer_; }

    void getShowGuideEvent(int eventId, void* payload);
    void getResumeGuideEvent(int eventId, void* payload);

    ~QMGuideManager() override;

private:
    QMGuideManager();
    virtual bool init();
    // The step after `step` in `group` (two groups skip steps).
    static int nextStep(int group, int step);

    bool inGuide_ = false;
    int group_ = 0;
    int step_ = 0;
    QMGuideLayer* layer_ = nullptr; // a child of the notification node
};
