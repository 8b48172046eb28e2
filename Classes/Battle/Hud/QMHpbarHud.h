#pragma once
// A unit's small hit-point bar: a framed fill, a level label and a row of buff icons. The
// unit sizes it to its body, refreshes the fill when its hit points change, shows it on
// damage and fades it after a delay; buffs add and remove icons with a count per icon type,
// so two buffs of one type share one icon. Everything starts transparent: the bar is
// invisible until first shown. Main thread only.

#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Scale9Sprite;
} // namespace engine
class QMHudBuffIcon;

class QMHpbarHud : public engine::Node {
public:
    static constexpr float kIconStartX = 13.0f;
    static constexpr float kIconSpacing = 26.0f;
    static constexpr float kIconY = 3.0f;
    static constexpr float kIconFadeSeconds = 0.3f;

    QMHpbarHud();
    ~QMHpbarHud() override;
    static QMHpbarHud* create() { return engine::makeAutoreleased<QMHpbarHud>(); }
    bool init() override;

    void setLvLabel(int level);
    // Keeps the fill's percentage.
    void setHpbarWidth(float width);
    void setSize(const engine::Size& size);
    void setHpPercent(float percent);
    // Stops a running fade and shows everything at full opacity.
    void showHpbar();
    void hideHpbarDelay(float delay);
    void setHpBarInvisible();

    // Type -1 (no icon) is ignored by both.
    void addBuffIcon(int type);
    void removeBuffIcon(int type);
    void removeAllBuffIcon();
    // The unit is gone: icons off, the bar fades out.
    void onUnitDestroy();

    float getHpPercent() const { return m_percent; }
    float getHpbarWidth() const { return m_width; }
    int getBuffCount(int type) const;
    // Icons in display order (a fading icon has already left the list).
    std::vector<QMHudBuffIcon*> getBuffIcons() const;
    engine::Node* getFrame() const;
    engine::Node* getBar() const;
    engine::Label* getLevelLabel() const { return m_label.get(); }

private:
    engine::RefPtr<engine::Node> m_frame;
    engine::RefPtr<engine::Node> m_bar;
    engine::RefPtr<engine::Label> m_label;
    std::vector<engine::RefPtr<QMHudBuffIcon>> m_icons;
    std::map<int, int> m_counts;
    float m_percent = 100.0f;
    float m_width = 100.0f;

    void layoutFill();
};
