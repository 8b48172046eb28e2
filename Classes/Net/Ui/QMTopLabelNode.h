#pragma once
// One of the player's currencies or power counters with its icon and an
// optional "+" button ("ui/TopLabelNode.csb"), kept current while on stage:
//
//   auto* coins = QMTopLabelNode::create(TopLabelNodeType_Coin, true);
//   coins->setButtonClickCallback([](engine::Ref*) { QMQuickBuyDialog::addBuyCoinDialog(); });
//   bar->addChild(coins);
//
// On stage it observes EVENT_INFO_CHANGE and, at priority 0 (after the server
// logic has stored them), the currency and power responses 8 and 9. A type
// outside 1 to 5 keeps the layout's look; its observers run and change
// nothing. Main thread only.

#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Sprite;
namespace ui {
class TextBase;
class Widget;
} // namespace ui
} // namespace engine
class QMHttpResponse;

enum TopLabelNodeType {
    TopLabelNodeType_None = 0,
    TopLabelNodeType_Coin = 1,
    TopLabelNodeType_Gem = 2,
    TopLabelNodeType_StoryPower = 3,
    TopLabelNodeType_PvpPower = 4,
    TopLabelNodeType_Honor = 5,
};

class QMTopLabelNode : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "ui/TopLabelNode.csb";

    // The plain label: the layout's look, type 0, the button as the layout has it.
    static QMTopLabelNode* create();
    static QMTopLabelNode* create(int labelType, bool showButton);
    // A label of that type with its "+" button running onPlus, added to holder; null when it cannot be built.
    static QMTopLabelNode* addTo(engine::Node* holder, int labelType, std::function<void(engine::Ref* sender)> onPlus);

    bool init() override;
    bool initWithType(int labelType, bool showButton);

    void setLabelType(int labelType);
    int getLabelType() const { return m_labelType; }
    void setButtonShow(bool show);
    void setButtonClickCallback(std::function<void(engine::Ref* sender)> callback);

    engine::Sprite* getIcon() const { return m_icon; }
    engine::ui::TextBase* getNumText() const { return m_numText; }
    engine::ui::Widget* getAddButton() const { return m_addButton; }

    void onEnter() override;
    void onExit() override;
    ~QMTopLabelNode() override;

    void onInfoChange(int eventId, void* payload);
    void onReqCurrency(const QMHttpResponse& response);
    void onReqPower(const QMHttpResponse& response);

private:
    bool isCurrency() const;
    bool isPower() const;
    void refreshValue();
    void removeObservers();

    int m_labelType = TopLabelNodeType_None;
    engine::Sprite* m_icon = nullptr;
    engine::ui::TextBase* m_numText = nullptr;
    engine::ui::Widget* m_addButton = nullptr;
    bool m_observing = false;
};
