#pragma once
// The server's announcements before login, one after another: each press of
// the close button plays "switch", whose one frame event shows the next
// announcement; the press after the last one closes the dialog, which then
// removes itself (the login scene's after-close hook starts the login).
// "{hh}" in a title or content stands for a line break.

#include "Classes/Foundation/UI/QMStaticLayer.h"

#include "struct.pb.h"

#include <queue>
#include <string>

namespace engine {
class ActionTimeline;
class Label;
namespace ui {
class Button;
class ScrollView;
} // namespace ui
} // namespace engine

class QMBillboardDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/BillboardDialog.csb";
    static constexpr float kTitleHeight = 50.0f;
    static constexpr float kTextWidth = 800.0f;

    static QMBillboardDialog* create();
    bool init() override;

    void setContent(std::queue<VevovOveDede::HttpMessage::PBAnnouncement> announcements);
    // Takes the front announcement off the queue and shows it; an empty queue
    // shows nothing new.
    void showFirst();
    void onBtnCloseCallback(engine::Ref* sender);

    // Every "{hh}" replaced by a line break.
    static std::string withLineBreaks(const std::string& text);

    size_t getQueueSize() const { return announcements_.size(); }
    engine::ui::Button* getCloseButton() const { return closeButton_; }
    engine::ui::ScrollView* getContentView() const { return content_; }
    engine::Label* getTitleLabel() const { return title_; }
    engine::Label* getContentLabel() const { return text_; }

protected:
    float onOpen() override;
    float onClose() override;

private:
    float play(const char* animation);

    std::queue<VevovOveDede::HttpMessage::PBAnnouncement> announcements_;
    engine::Node* root_ = nullptr;
    engine::ActionTimeline* timeline_ = nullptr; // run by root_
    engine::ui::Button* closeButton_ = nullptr;
    engine::ui::ScrollView* content_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* text_ = nullptr;
};
