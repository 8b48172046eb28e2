#pragma once
// One piece of equipment as a pooled list icon: frame by rarity, picture,
// level, lock mark, and the selection and highlight marks of the lists. The
// equipment list and the enhance menu's target and material slots use it.
//
//   auto* icon = QMEquipIconNode::create(uid);
//   icon->setClickCallBack([](QMEquipIconNode* tapped) { ... });
//
// A tap runs a short press bounce and the callback; a drag of the list across
// the icon does not (QMTapFilter). Main thread only.

#include "Classes/Foundation/Tools/PoolObject.h"
#include "Classes/Foundation/Widgets/QMTapFilter.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {
class Sprite;
namespace ui {
class Button;
class TextBase;
} // namespace ui
} // namespace engine

class QMEquipIconNode : public engine::Node, public PoolObject {
public:
    static constexpr const char* kLayoutFile = "ui/EquipIconNode.csb";
    using ClickCallback = std::function<void(QMEquipIconNode*)>;

    static QMEquipIconNode* create();
    static QMEquipIconNode* create(const std::string& uid);
    bool init() override;

    void setUID(const std::string& uid);
    const std::string& getUID() const { return m_uid; }
    void setSelected(bool selected);
    void setHighlight(bool highlight);
    void setLock(bool locked);
    bool isLocked() const { return m_locked; }
    void setTouchEnable(bool enable);
    void setClickCallBack(ClickCallback callback) { m_clickCallback = std::move(callback); }
    void reset() override;

    bool isSelectedShown() const;
    bool isHighlightShown() const;
    engine::Sprite* getFrame() const { return m_frame; }
    engine::ui::TextBase* getLevelText() const { return m_lblLv; }
    engine::ui::Button* getButton() const { return m_btn; }

private:
    void onTap();

    std::string m_uid;
    bool m_locked = false;
    engine::Sprite* m_frame = nullptr;
    engine::Sprite* m_icon = nullptr;
    engine::Sprite* m_highlight = nullptr;
    engine::Sprite* m_select = nullptr;
    engine::Sprite* m_lockFlag = nullptr;
    engine::ui::TextBase* m_lblLv = nullptr;
    engine::ui::Button* m_btn = nullptr;
    QMTapFilter m_tap;
    ClickCallback m_clickCallback;
};
