/*
 * Builds a modal message box from a layout file, arranges it by kind_, and takes it away through
 * its "close" animation. initWithKind binds the named parts and places the buttons; setContent
 * with a node later resizes the panel around that node. Button clicks pass through answer to
 * close, while a touch that reaches the dialog itself is swallowed and closes only kind 3. Nothing
 * here clears closing_ again, so a dialog that has begun to close can not be reused.
 */
#include "Classes/Foundation/UI/QMCommonDialog.h"

#include "engine/app/Director.h"
#include "engine/app/actions/FadeTo.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {

// A null parent simply gives null, so the lookups under the panel can follow a failed panel lookup
// and every missing part is logged before the init gives up.
template <class T>
T* lookUp(engine::Node* parent, const char* name) {
    T* node = parent ? parent->getChildByName<T>(name) : nullptr;
    if (!node) engine::logError("%s: no %s of the expected kind", QMCommonDialog::kLayoutFile, name);
    return node;
}

} // namespace

QMCommonDialog* QMCommonDialog::create(int kind) {
    return engine::makeAutoreleased<QMCommonDialog>(&QMCommonDialog::initWithKind, kind);
}

bool QMCommonDialog::initWithKind(int kind) {
    if (!Layer::init()) return false;
    kind_ = kind;

    dim_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity));
    addChild(dim_);
    // The layer is created at its target opacity, so it drops to 0 first; the fade then climbs
    // from 0 to 150 in 0.25 s.
    dim_->setOpacity(0);
    dim_->runAction(engine::FadeTo::create(kDimTime, kDimOpacity));

    root_ = engine::LayoutReader::createNode(kLayoutFile);
    timeline_ = engine::LayoutReader::createTimeline(kLayoutFile);
    if (!root_ || !timeline_) return false;
    addChild(root_);
    root_->runAction(timeline_);
    timeline_->play("open", false);

    panel_ = lookUp<engine::ui::ImageView>(root_, "Image_1");
    frame_ = lookUp<engine::ui::ImageView>(panel_, "Image_2");
    text_ = lookUp<engine::ui::Text>(panel_, "txt_content");
    contentHolder_ = lookUp<engine::Node>(panel_, "NodeContent");
    okButton_ = lookUp<engine::ui::Button>(panel_, "btn_1");
    cancelButton_ = lookUp<engine::ui::Button>(panel_, "btn_2");
    // The other methods use these pointers unchecked, so one missing part has to fail the whole
    // init.
    if (!panel_ || !frame_ || !text_ || !contentHolder_ || !okButton_ || !cancelButton_) return false;

    // The panel takes the taps that land on it, so only taps outside reach the dialog.
    panel_->setTouchEnabled(true);
    text_->setString("");
    okButton_->addClickEventListener([this](engine::Ref*) { onOk(); });
    cancelButton_->addClickEventListener([this](engine::Ref*) { onCancel(); });
    okCallback_ = nullptr;
    cancelCallback_ = nullptr;
    layoutButtons();

    // Scene-graph priority: the panel and the buttons, drawn above the dialog
    // node, are asked first; every other touch stops here.
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    // Kind 3 closes on touch-down, not on release. Claiming the touch for every kind, together
    // with swallowing, keeps it from whatever lies below.
    touchListener_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        if (kind_ == 3) close();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    return true;
}

// Sets the places for a plain text. setContent with a node later overrides the x positions and
// sizes, but keeps the visibility and the buttons' heights chosen here. For kind 1 the buttons
// stand 110 to either side of x 250.
void QMCommonDialog::layoutButtons() {
    switch (kind_) {
        case 1:
            okButton_->setVisible(true);
            cancelButton_->setVisible(true);
            okButton_->setPosition(140, 66);
            cancelButton_->setPosition(360, 66);
            break;
        case 2:
            okButton_->setVisible(true);
            cancelButton_->setVisible(false);
            okButton_->setPosition(250, 70);
            break;
        case 3:
            okButton_->setVisible(false);
            cancelButton_->setVisible(false);
            // Half of 500 by 270 is (250, 135), so the frame, the content holder and the text
            // share the panel's middle.
            panel_->setContentSize(engine::Size(500, 270));
            frame_->setPosition(250, 135);
            contentHolder_->setPosition(250, 135);
            text_->setPosition(250, 135);
            break;
        default: break; // the layout file's own places
    }
}

void QMCommonDialog::setContent(const std::string& text) { text_->setString(text); }

// The node's size is read once, here, so it must have its final content size before the call. A
// null node leaves the dialog as it was.
void QMCommonDialog::setContent(engine::Node* node) {
    if (!node) return;
    contentHolder_->addChild(node);

    float w = node->getContentSize().width;
    const float h = node->getContentSize().height;
    float bottom = 145.0f;
    switch (kind_) {
        case 3:
            panel_->setContentSize(engine::Size(w + 120, h + 110));
            bottom = 55.0f;
            break;
        // At the minimum width of 380 the buttons land on 100 * 0.4 + 100 = 140 and 100 * 0.6 +
        // 300 = 360, the places from layoutButtons, in a panel 500 wide. With w = 480 they move to
        // 180 and 420 in a panel of 600.
        case 1:
            w = std::max(w, 380.0f);
            okButton_->setPositionX((w - 280) * 0.4f + 100);
            cancelButton_->setPositionX((w - 280) * 0.6f + 300);
            panel_->setContentSize(engine::Size(w + 120, h + 200));
            break;
        case 2:
            w = std::max(w, 280.0f);
            panel_->setContentSize(engine::Size(w + 120, h + 200));
            // The single button stays centred under the content.
            okButton_->setPositionX((w + 120) / 2);
            break;
        default: panel_->setContentSize(engine::Size(w + 120, h + 200)); break;
    }

    // Half of w + 120 is w / 2 + 60, so the content is centred across. Vertically, bottom is the
    // space kept under it: for kind 1 with h = 100 the panel is 300 high and the centre is at 50 +
    // 145 = 195, leaving 145 below for the buttons and 55 above.
    const engine::Vec2 centre(w / 2 + 60, h / 2 + bottom);
    frame_->setContentSize(engine::Size(w + 40, h + 40));
    frame_->setPosition(centre);
    contentHolder_->setPosition(centre);
    text_->setPosition(centre);
}

void QMCommonDialog::onOk() { answer(okCallback_); }

void QMCommonDialog::onCancel() { answer(cancelCallback_); }

// Holding a reference lets the callback take the dialog off its parent without destroying it
// before close runs. A callback that calls close itself does no harm, since the second close
// returns at once.
void QMCommonDialog::answer(const std::function<void()>& callback) {
    if (closing_) return;
    // The callback may open another dialog or replace this one's callbacks.
    engine::RefPtr<QMCommonDialog> keep(this);
    if (callback) {
        // The parameter refers to the member itself; running a copy keeps the function alive if
        // the callback sets a new one in its place.
        std::function<void()> run = callback;
        run();
    }
    close();
}

void QMCommonDialog::close() {
    if (closing_) return;
    closing_ = true;

    if (touchListener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_ = nullptr;
    }
    panel_->setTouchEnabled(false);
    okButton_->setTouchEnabled(false);
    cancelButton_->setTouchEnabled(false);

    dim_->runAction(engine::FadeTo::create(kDimTime, 0));
    // Removal goes through an action on the dialog, because a direct call would tear down the
    // timeline from within its own callback.
    timeline_->setAnimationEndCallFunc("close", [this] { runAction(engine::RemoveSelf::create(true)); });
    timeline_->play("close", false);
}
