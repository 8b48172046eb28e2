/*
 * Pages through a queue of announcements inside a single window. setContent stores the queue and
 * shows the first entry at once; later entries are pulled in by the animation's frame event, not
 * by the button handler itself. The queue therefore holds only what has not been shown yet, and an
 * empty queue is what turns the next press into a close. With three announcements two remain after
 * setContent, presses one and two switch, and press three closes.
 */
#include "Classes/Screens/Server/QMBillboardDialog.h"

#include "Classes/Foundation/UI/LayoutNodes.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace pb = VevovOveDede::HttpMessage;

QMBillboardDialog* QMBillboardDialog::create() { return engine::makeAutoreleased<QMBillboardDialog>(); }

bool QMBillboardDialog::init() {
    if (!QMStaticLayer::init()) {
        return false;
    }
    root_ = engine::LayoutReader::createNode(kLayoutFile);
    timeline_ = engine::LayoutReader::createTimeline(kLayoutFile);
    if (!root_ || !timeline_) {
        return false;
    }
    addChild(root_);
    root_->runAction(timeline_);
    // The handler does not look at which event fired, so a frame event in any of this timeline's
    // animations takes an announcement off the queue.
    timeline_->setFrameEventCallFunc([this](const engine::FrameEvent&) { showFirst(); });
    // Ends the lock set in onBtnCloseCallback. The button is looked up further down, which works
    // because the callback reads the member when it runs.
    timeline_->setAnimationEndCallFunc("switch", [this] { closeButton_->setEnabled(true); });

    LayoutNodes nodes(root_, kLayoutFile);
    engine::Node* panel = nodes.find("PanelWindow");
    if (!panel) {
        return false;
    }
    closeButton_ = nodes.find<engine::ui::Button>("btn_close", panel);
    content_ = nodes.find<engine::ui::ScrollView>("scroll_content", panel);
    if (!nodes.complete()) {
        return false;
    }
    closeButton_->addClickEventListener([this](engine::Ref* sender) { onBtnCloseCallback(sender); });
    enableCloseToRemove();
    return true;
}

// Copies byte by byte, so multi-byte characters pass through unchanged. "a{hh}b" becomes a, line
// break, b. Near the end compare sees fewer than four characters and does not match, so an
// unfinished "{hh" stays as text.
std::string QMBillboardDialog::withLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 4, "{hh}") == 0) {
            out += '\n';
            i += 4;
        } else {
            out += text[i++];
        }
    }
    return out;
}

void QMBillboardDialog::setContent(std::queue<pb::PBAnnouncement> announcements) {
    announcements_ = std::move(announcements);
    showFirst();
}

void QMBillboardDialog::showFirst() {
    if (announcements_.empty()) {
        return;
    }
    // Copied, because pop destroys the element that front refers to.
    const pb::PBAnnouncement announcement = announcements_.front();
    announcements_.pop();
    content_->removeAllChildren();
    content_->setClippingEnabled(true);

    title_ = engine::Label::createWithTTF(withLineBreaks(announcement.title()), "fonts/heiti.ttf", 23,
                                          engine::Size(kTextWidth, kTitleHeight), engine::TextHAlignment::CENTER,
                                          engine::TextVAlignment::CENTER);
    text_ = engine::Label::createWithTTF(withLineBreaks(announcement.content()), "fonts/heiti.ttf", 23,
                                         engine::Size(kTextWidth, -1), engine::TextHAlignment::LEFT,
                                         engine::TextVAlignment::TOP);
    if (!title_ || !text_) {
        return;
    }
    title_->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    text_->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    const engine::Size view = content_->getContentSize();
    const float width = content_->getInnerContainerSize().width;
    // At least the view's height, so a short text still starts at the top. A 50-point title and a
    // 400-point text in a 300-point view give 450: the title's top edge lies at 450 and the text's
    // at 400.
    const float height = std::max(view.height, title_->getContentSize().height + text_->getContentSize().height);
    content_->setInnerContainerSize(engine::Size(width, height));
    title_->setPosition(engine::Vec2(width / 2, height));
    text_->setPosition(engine::Vec2(width / 2, height - kTitleHeight));
    content_->addChild(title_);
    content_->addChild(text_);
    content_->jumpToTop();
}

void QMBillboardDialog::onBtnCloseCallback(engine::Ref*) {
    if (announcements_.empty()) {
        close();
        return;
    }
    // Locked while the switch plays, so a quick second press cannot restart the animation before
    // the next announcement is in.
    closeButton_->setEnabled(false);
    play("switch");
}

// Returns the animation's length, which onOpen and onClose pass on; a layout without that
// animation gives 0.
float QMBillboardDialog::play(const char* animation) {
    if (!timeline_->hasAnimation(animation)) {
        return 0.0f;
    }
    timeline_->play(animation, false);
    return timeline_->getAnimationDuration(animation);
}

float QMBillboardDialog::onOpen() { return play("open"); }

float QMBillboardDialog::onClose() { return play("close"); }
