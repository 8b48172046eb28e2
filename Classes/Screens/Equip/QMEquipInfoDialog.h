#pragma once
// The small pop-up card of one piece of equipment: picture, level, name,
// properties, and up to three buttons by mode: 1 (a hero's piece) lock,
// enhance and equip or take off; 2 (the enhance menu's full list) lock and
// enhance; 3 (an enhance material) lock only.
//
//   auto* dialog = QMEquipInfoDialog::create(uid, 1);
//   dialog->setHeroId(heroId);
//   dialog->setBtnEnhanceClickCallback([this, uid] { openEnhance(uid); });
//   dialog->setPosition(where);
//   menu->addChild(dialog);
//
// A plain node, not a modal dialog: a touch that begins on its "Panel"
// (outside the card) removes it, as do its enhance and equip buttons. The lock
// button's picture follows the lock reply (42), not the tap. Main thread only.

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {
class ActionTimeline;
class Sprite;
namespace ui {
class Button;
class ImageView;
class Layout;
class RichText;
class TextBase;
} // namespace ui
} // namespace engine

class QMHttpResponse;

class QMEquipInfoDialog : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "ui/EquipInfoDialog.csb";

    static QMEquipInfoDialog* create(const std::string& uid, int mode);
    bool init(const std::string& uid, int mode);
    ~QMEquipInfoDialog() override;

    void setInfo(const std::string& uid, int mode);
    void setHeroId(int heroId) { m_heroId = heroId; }
    int getHeroId() const { return m_heroId; }
    void setBtnEnhanceClickCallback(std::function<void()> callback) { m_enhanceCallback = std::move(callback); }

    void onEnter() override;
    void onExit() override;

    void onClickBtnLock();
    void onClickBtnEnhance();
    void onClickBtnEquip();
    void onReqLockEquip(const QMHttpResponse& response);

    const std::string& getUid() const { return m_uid; }
    int getMode() const { return m_mode; }
    bool isLocked() const { return m_locked; }
    engine::ui::Button* getLockButton() const { return m_btnLock; }
    engine::ui::Button* getEnhanceButton() const { return m_btnEnhance; }
    engine::ui::Button* getEquipButton() const { return m_btnEquip; }
    engine::ui::TextBase* getEquipText() const { return m_btnEquipTxt; }
    engine::ui::ImageView* getBackground() const { return m_imgBg; }
    engine::ui::Layout* getPanel() const { return m_panel; }
    engine::ui::RichText* getProperties() const { return m_props; }

private:
    void showLock();
    void removeObservers();

    std::string m_uid;
    int m_heroId = 0;
    int m_mode = 1;
    bool m_locked = false;
    engine::ActionTimeline* m_timeline = nullptr;
    engine::ui::ImageView* m_imgBg = nullptr;
    engine::Sprite* m_iconBg = nullptr;
    engine::Sprite* m_icon = nullptr;
    engine::ui::TextBase* m_iconTxt = nullptr;
    engine::ui::TextBase* m_lblName = nullptr;
    engine::Node* m_nodeProp = nullptr;
    engine::ui::RichText* m_props = nullptr;
    engine::ui::Button* m_btnLock = nullptr;
    engine::ui::Button* m_btnEnhance = nullptr;
    engine::ui::Button* m_btnEquip = nullptr;
    engine::ui::TextBase* m_btnEquipTxt = nullptr;
    engine::ui::Layout* m_panel = nullptr;
    std::function<void()> m_enhanceCallback;
    bool observing_ = false;
};
