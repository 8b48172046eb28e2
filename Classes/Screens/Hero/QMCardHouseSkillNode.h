#pragma once
// One skill row of the hero detail menu: name, icon, level, description with
// the hero's numbers, the gold to raise it and the level-up button (request
// 37). A skill of level 0 shows the level at which it opens.
//
// The row itself checks gold before sending (a toast when short); the reply
// is the detail menu's, which calls playLevelUpAni. Main thread only.

#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {
class Button;
class TextBase;
} // namespace ui
} // namespace engine

class QMCardHouseSkillNode : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "ui/CardHouseSkillNode.csb";

    static QMCardHouseSkillNode* create();
    bool init() override;

    void SetInfo(int heroId, int skillId, int slotIndex);
    void RefreshUi();
    void onClickSkillLvUp();
    void playLevelUpAni();

    bool getCanPay() const { return m_canPay; }
    engine::ui::TextBase* text(const char* name) const;
    engine::ui::Button* getLvUpButton() const { return m_btnLvUp; }
    engine::Node* getPoint() const { return m_point; }
    engine::Node* getGoldIcon() const { return m_goldIcon; }
    engine::Node* getLockSprite() const { return m_lockSp; }

private:
    int m_heroId = 0;
    int m_skillId = 0;
    int m_slotIndex = 0;
    bool m_canPay = false;
    engine::Node* m_root = nullptr;
    engine::ui::TextBase* m_name = nullptr;
    engine::ui::TextBase* m_des = nullptr;
    engine::ui::TextBase* m_lockTxt = nullptr;
    engine::ui::TextBase* m_needLv = nullptr;
    engine::ui::TextBase* m_goldTxt = nullptr;
    engine::ui::TextBase* m_lvTxt = nullptr;
    engine::ui::Button* m_btnLvUp = nullptr;
    engine::Node* m_point = nullptr;
    engine::Sprite* m_goldIcon = nullptr;
    engine::Sprite* m_iconSp = nullptr;
    engine::Sprite* m_lockSp = nullptr;
};
