#pragma once
// The VIP badge ("ui/VipTagNode.csb"): a picture and the level in atlas digits.
//
//   auto* vip = QMVipTagNode::create();
//   vip->setLevel(player->vipLevel());

#include "engine/scene/Node.h"

namespace engine::ui {
class TextBase;
}

class QMVipTagNode : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "ui/VipTagNode.csb";

    static QMVipTagNode* create();
    bool init() override;

    void setLevel(int level);
    engine::ui::TextBase* getLevelText() const { return m_levelText; }

private:
    engine::ui::TextBase* m_levelText = nullptr;
};
