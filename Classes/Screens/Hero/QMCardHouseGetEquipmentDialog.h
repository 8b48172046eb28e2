#pragma once
// Where a piece for one equipment slot of a hero comes from: the story stage
// that drops one (leads to the world map at that stage when it is open) or
// the gacha. The detail menu keeps one hidden; nothing opens it yet.
// Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "Classes/Proto/GameEnums.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class TextBase;
} // namespace ui
} // namespace engine

class QMCardHouseGetEquipmentDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/CardHouseGetEquipmentLayer.csb";

    bool init() override;
    void setInfo(int heroId, EquipType slot);

    void onClickBtnGoGashpon();
    void onClickBtnGoLevel();
    void onClickBtnClose() { close(); }

    engine::ui::Button* getLevelButton() const { return m_levelBtn; }
    engine::ui::TextBase* getLevelText() const { return m_levelTxt; }
    engine::ui::TextBase* getNameText() const { return m_nameTxt; }
    StoryType getStoryType() const { return m_storyType; }
    int getChapterId() const { return m_chapterId; }
    int getStageId() const { return m_stageId; }

private:
    EquipType m_slot = EQUIP_WEAPON;
    int m_heroId = 0;
    StoryType m_storyType = STORY_NORMAL;
    int m_chapterId = 0;
    int m_stageId = 0;
    engine::Sprite* m_equipmentIcon = nullptr;
    engine::ui::Button* m_gashponBtn = nullptr;
    engine::Sprite* m_levelSp = nullptr;
    engine::Sprite* m_levelIcon = nullptr;
    engine::ui::TextBase* m_levelTxt = nullptr;
    engine::ui::TextBase* m_nameTxt = nullptr;
    engine::ui::Button* m_levelBtn = nullptr;
    engine::ui::Button* m_closeBtn = nullptr;
};
