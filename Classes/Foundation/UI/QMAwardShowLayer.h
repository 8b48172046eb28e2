#pragma once
// The list of rewards just received, one line "name X count" each, shown over
// the running scene for 0.8 s, faded out over 0.3 s and then taken out of its
// parent.
#include "engine/scene/Layer.h"

#include "Classes/Data/Reward.h"

#include <vector>

namespace engine {
class Scale9Sprite;
}

class QMAwardShowLayer : public engine::Layer {
public:
    static constexpr float kWidth = 600.0f;
    static constexpr float kLineHeight = 60.0f;
    static constexpr float kLineSpacing = 40.0f;
    static constexpr float kStayTime = 0.8f;
    static constexpr float kFadeTime = 0.3f;

    static QMAwardShowLayer* create();

    bool init() override;
    // Fills and animates the list; call once.
    void setAward(const std::vector<Reward>& rewards);

    engine::Scale9Sprite* getPicture() const { return picture_; }

private:
    engine::Scale9Sprite* picture_ = nullptr; // child "sp"
};
