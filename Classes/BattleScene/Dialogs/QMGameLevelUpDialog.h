#pragma once
// The player's level-up notice after a battle ("ui/GameLevelUpDialog.csb"):
// the new level over an effect skeleton, and the rows that changed with it
// (stamina cap, ship hit points, team size), each "old -> new"; rows that did
// not change are hidden and the rest close up from y 370 in steps of 50.
//
//   levelUp->setLevel(3, 5);
//   levelUp->open();       // "SureBt" closes it

#include "Classes/Foundation/UI/QMStaticLayer.h"

#include <array>

namespace engine {
class SkeletonAnimation;
namespace ui {
class Button;
class TextBase;
} // namespace ui
} // namespace engine

class QMGameLevelUpDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/GameLevelUpDialog.csb";
    static constexpr float kFirstRowY = 370.0f;
    static constexpr float kRowPitch = 50.0f;

    static QMGameLevelUpDialog* create();
    bool init() override;

    void setLevel(int oldLevel, int newLevel);
    void update(float dt) override;

    struct Row {
        engine::Node* node = nullptr;
        engine::ui::TextBase* src = nullptr;
        engine::ui::TextBase* des = nullptr;
    };
    // Stamina cap, ship hit points, team size.
    const std::array<Row, 3>& getRows() const { return m_rows; }
    engine::ui::TextBase* getLevelLabel() const { return m_levelLabel; }
    engine::Node* getTitleNode() const { return m_titleNode; }
    engine::ui::Button* getSureButton() const { return m_sureBtn; }

protected:
    float onOpen() override;
    float onClose() override;

private:
    engine::SkeletonAnimation* m_effect = nullptr; // child of m_effectNode; may be null
    engine::Node* m_titleNode = nullptr;
    engine::Node* m_effectNode = nullptr;
    engine::ui::TextBase* m_levelLabel = nullptr;
    std::array<Row, 3> m_rows{};
    engine::ui::Button* m_sureBtn = nullptr;
};
