#pragma once
// The icon of one reward ("ui/AwardIconNode.csb"): rarity frame, picture,
// count, and a detail panel with the item's name and description that shows
// while a finger holds the icon. For result dialogs, chests, gifts, quests,
// shops and the tower:
//
//   auto* icon = QMAwardIconNode::create(reward);
//   row->addChild(icon);
//   icon->setInfo(REWARD_HERO, heroId, 1);   // redraws
//
// The hero and equipment tables must be loaded for heroes, fragments and
// equipment; an id that its table lacks leaves pictures and name unchanged.

#include "Classes/Foundation/Widgets/QMAwardIconBase.h"

namespace engine::ui {
class RichText;
class Widget;
} // namespace engine::ui

class QMAwardIconNode : public QMAwardIconBase {
public:
    static constexpr const char* kLayoutFile = "ui/AwardIconNode.csb";

    static QMAwardIconNode* create(int mainType, int subType, int count);
    static QMAwardIconNode* create(const Reward& reward);

    engine::Node* getDetailNode() const { return m_detailNode; }
    // Rebuilt by every refresh.
    engine::ui::RichText* getDescription() const { return m_description; }

protected:
    bool bindParts() override;
    void refreshDetail(const QMAwardIconLook& look) override;

private:
    engine::Node* m_detailNode = nullptr;
    engine::ui::Widget* m_button = nullptr;
    engine::ui::TextBase* m_nameText = nullptr;
    engine::ui::RichText* m_description = nullptr;
    engine::Vec2 m_nameAnchor;
    engine::Vec2 m_namePosition;
};
