#pragma once
// The game's one message box: a dim backdrop, the panel of
// "ui/CommonDialog.csb", a text or a caller-built content node, and up to two
// buttons.
//   kind 1: OK and Cancel; kind 2: OK only; kind 3: no buttons, a tap outside
//   the panel closes it.
//
//   auto* dialog = QMCommonDialog::create(1);
//   dialog->setContent("网络连接失败，是否重试？");
//   dialog->setOkCallBack([] { resend(); });
//   scene->addChild(dialog, 1000);
//
// A button runs its callback, if any, and then closes the dialog; once closing
// starts nothing in it reacts any more, and when the "close" animation ends it
// removes itself. Every question makes a new dialog.
//
// Main thread only.
#include "engine/scene/Layer.h"

#include <functional>
#include <string>

namespace engine {
class ActionTimeline;
class EventListenerTouchOneByOne;
class LayerColor;
namespace ui {
class Button;
class ImageView;
class Text;
} // namespace ui
} // namespace engine

class QMCommonDialog : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "ui/CommonDialog.csb";
    static constexpr float kDimTime = 0.25f;
    static constexpr uint8_t kDimOpacity = 150;

    // Null (logged) when the layout file or one of its named nodes is missing.
    static QMCommonDialog* create(int kind);

    void setContent(const std::string& text);
    // The node goes into "NodeContent" and the panel is laid out around it.
    void setContent(engine::Node* node);
    void setOkCallBack(std::function<void()> callback) { okCallback_ = std::move(callback); }
    void setCancelCallBack(std::function<void()> callback) { cancelCallback_ = std::move(callback); }
    void close();

    int getKind() const { return kind_; }
    bool isClosing() const { return closing_; }
    engine::ui::ImageView* getPanel() const { return panel_; }
    engine::ui::Button* getOkButton() const { return okButton_; }
    engine::ui::Button* getCancelButton() const { return cancelButton_; }
    engine::Node* getContentHolder() const { return contentHolder_; }
    engine::LayerColor* getDimMask() const { return dim_; }

    bool initWithKind(int kind);

private:
    void onOk();
    void onCancel();
    void answer(const std::function<void()>& callback);
    void layoutButtons();

    int kind_ = 0;
    bool closing_ = false;
    engine::LayerColor* dim_ = nullptr;
    engine::Node* root_ = nullptr;
    engine::ActionTimeline* timeline_ = nullptr; // run on root_
    engine::ui::ImageView* panel_ = nullptr;
    engine::ui::ImageView* frame_ = nullptr;
    engine::ui::Text* text_ = nullptr;
    engine::Node* contentHolder_ = nullptr;
    engine::ui::Button* okButton_ = nullptr;
    engine::ui::Button* cancelButton_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr; // owned by the dispatcher
    std::function<void()> okCallback_;
    std::function<void()> cancelCallback_;
};
