#pragma once
// The fragment bar of a hero: the player's fragments against the next step
// (summoning a hero not owned, or its next star), with a glow once full.
// Type 1 is the hero list card's bar, type 2 the detail menu's.
//
//   auto* bar = QMCardListFragBar::create(2);
//   bar->setHeroId(heroId);   // refreshes
//
// Main thread only.

#include "engine/scene/Node.h"

namespace engine {
class SkeletonAnimation;
namespace ui {
class LoadingBar;
class TextBase;
} // namespace ui
} // namespace engine

class QMCardListFragBar : public engine::Node {
public:
    static constexpr const char* kGlowJson = "spine/ui/ui_fragbar.json";
    static constexpr const char* kGlowAtlas = "spine/ui/ui_fragbar.atlas";

    static QMCardListFragBar* create(int type);
    bool init(int type);

    void setHeroId(int heroId);
    void refreshUI();

    int getType() const { return m_type; }
    engine::ui::LoadingBar* getBar() const { return m_bar; }
    engine::ui::TextBase* getText() const { return m_text; }
    engine::SkeletonAnimation* getGlow() const { return m_glow; }

private:
    void showFull(bool full);

    int m_type = 1;
    int m_heroId = 0;
    engine::ui::LoadingBar* m_bar = nullptr;
    engine::ui::TextBase* m_text = nullptr;
    engine::SkeletonAnimation* m_glow = nullptr;
};
