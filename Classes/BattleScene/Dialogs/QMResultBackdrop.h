#pragma once
// What the battle result dialogs share: the blurred snapshot of the field behind
// them, and their row of reward icons that fade in one after another.
//
// take() draws the running scene at a quarter of its size into a 320 x 180
// picture (the owner itself stays out of it), blurs it and shows it scaled 4.0
// at (640, 360), z -1 under the owner; a per-frame schedule of the owner, under
// the given key, blurs it again on every third tick and stops after 90 ticks.
// release() undoes all of it. Main thread only.

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

#include <string>
#include <vector>

#include "Classes/Data/Reward.h"

namespace engine {
class Node;
class Sprite;
class Texture2D;
} // namespace engine
class QMAwardIconNode;

class QMResultBackdrop {
public:
    static constexpr int kBlurFrames = 90;

    void take(engine::Node* owner, const char* scheduleKey);
    void release();

    // Icon i at (100 * i, -20) in `row`, hidden, fading in over 0.6 s while it
    // moves up 20 points after 0.5 * i s. Appends the icons to `icons`.
    static void placeRewardIcons(engine::Node* row, const std::vector<Reward>& rewards,
                                 std::vector<QMAwardIconNode*>& icons);

    int getBlurTicks() const { return blurTicks_; }
    int getBlurPasses() const { return blurPasses_; }
    engine::Sprite* getSprite() const { return sprite_; }

private:
    void tick();

    engine::Node* owner_ = nullptr;
    std::string key_;
    engine::Image image_;
    engine::RefPtr<engine::Texture2D> texture_;
    engine::Sprite* sprite_ = nullptr; // child of the owner while shown
    int blurTicks_ = 0;
    int blurPasses_ = 0;
};
