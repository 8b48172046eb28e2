#pragma once
// One hero of the hero list as a pooled card: artwork and rarity frame, name,
// level and stars, the red point, new and in-team marks, its fragment bar,
// greyed while the hero is not owned. A tap (not a drag of the list, see
// QMTapFilter) runs the click callback.
//
// setHeroId rewrites every visible part, so a card from the pool never shows
// its previous hero. Main thread only.

#include "Classes/Foundation/Tools/PoolObject.h"
#include "Classes/Foundation/Widgets/QMTapFilter.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Sprite;
namespace ui {
class Button;
class TextBase;
} // namespace ui
} // namespace engine

class QMCardListFragBar;

class QMCardListCardNode : public engine::Node, public PoolObject {
public:
    static constexpr const char* kLayoutFile = "ui/CardListCardNode.csb";

    static QMCardListCardNode* create(int heroId);
    bool init() override;

    void setHeroId(int heroId);
    int getHeroId() const { return m_heroId; }
    void setClickCallback(std::function<void()> callback) { m_clickCallback = std::move(callback); }
    void reset() override {}
    bool getIsLock() const { return m_locked; }
    bool getIsFull() const { return m_full; }

    engine::Node* part(const char* name) const;
    engine::ui::Button* getButton() const { return m_btn; }
    QMCardListFragBar* getFragBar() const { return m_fragBar; }

private:
    void onHeroCardClick();

    int m_heroId = 0;
    bool m_locked = true;
    bool m_full = false;
    engine::Node* m_nodeCard = nullptr;
    engine::Sprite* m_frame = nullptr;
    engine::Sprite* m_icon = nullptr;
    engine::Sprite* m_redPoint = nullptr;
    engine::Sprite* m_attackType = nullptr;
    engine::Sprite* m_levelBg = nullptr;
    engine::Sprite* m_newMark = nullptr;
    engine::Sprite* m_teamMark = nullptr;
    engine::Sprite* m_light = nullptr;
    engine::Sprite* m_star = nullptr;
    engine::ui::TextBase* m_lblLevel = nullptr;
    engine::ui::TextBase* m_lblStar = nullptr;
    engine::ui::TextBase* m_lblName = nullptr;
    engine::ui::Button* m_btn = nullptr;
    QMTapFilter m_tap;
    std::function<void()> m_clickCallback;
    QMCardListFragBar* m_fragBar = nullptr;
};
