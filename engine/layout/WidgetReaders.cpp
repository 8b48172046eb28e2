/*
 * Supplies the creators for the widget types in layout files. registerWidgetReaders puts them in
 * LayoutReader's registry, and it must run before a layout naming one of these types is built, or
 * the build fails with an unknown type. A creator makes its widget from "props", sets the fields
 * special to it and ends in widgetCommon for the touch and enabled states. LayoutReader then
 * applies name, position, size and the other common fields and adds the children, so those are not
 * read here.
 */
#include "engine/layout/WidgetReaders.h"

#include "engine/base/NumberCast.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

#include <string>

namespace engine {

namespace {

using R = LayoutReader;

// "frame" pictures come from the sprite-frame cache, after "plist" is loaded.
ui::TextureResType pictureSource(const ValueMap& p) {
    const std::string plist = R::text(p, "plist");
    if (!plist.empty()) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    // Any value other than "frame", including a misspelt one, means the picture is read as a file.
    return R::text(p, "source", "file") == "frame" ? ui::TextureResType::PLIST : ui::TextureResType::LOCAL;
}

Rect capInsets(const ValueMap& p) {
    return Rect(R::number(p, "capInsetsX"), R::number(p, "capInsetsY"), R::number(p, "capInsetsWidth"),
                R::number(p, "capInsetsHeight"));
}

// An unknown value falls back to left, and in vAlign to top, without a log line.
TextHAlignment hAlign(const ValueMap& p) {
    const std::string a = R::text(p, "hAlign", "left");
    return a == "center" ? TextHAlignment::CENTER : a == "right" ? TextHAlignment::RIGHT : TextHAlignment::LEFT;
}

TextVAlignment vAlign(const ValueMap& p) {
    const std::string a = R::text(p, "vAlign", "top");
    return a == "center" ? TextVAlignment::CENTER : a == "bottom" ? TextVAlignment::BOTTOM : TextVAlignment::TOP;
}

// What every widget reads: touch and enabled states.
Node* widgetCommon(ui::Widget* w, const ValueMap& p, bool touchByDefault) {
    // Accepts null so that a creator can pass on a failed create; LayoutReader logs it and drops
    // the tree.
    if (!w) return nullptr;
    w->setTouchEnabled(R::flag(p, "touchEnabled", touchByDefault));
    w->setEnabled(R::flag(p, "enabled", true));
    // Set only when the file mentions it, so the widget's own default stays. The two states above
    // are always written, with defaults chosen here.
    if (p.count("swallowTouches")) w->setSwallowTouches(R::flag(p, "swallowTouches", true));
    return w;
}

// One "source" covers all three pictures, so they must all be frames or all be files.
// pictureSource is evaluated as an argument, which means the plist is loaded before create looks
// for a frame.
Node* button(const ValueMap& p, const std::string&) {
    ui::Button* b =
        ui::Button::create(R::text(p, "normal"), R::text(p, "pressed"), R::text(p, "disabled"), pictureSource(p));
    if (!b) return nullptr;
    if (R::flag(p, "scale9")) {
        b->setScale9Enabled(true);
        b->setCapInsets(capInsets(p));
    }
    // The title fields are applied only when present, so a button without them keeps the defaults
    // of ui::Button.
    if (p.count("title")) b->setTitleText(R::text(p, "title"));
    if (p.count("titleFont")) b->setTitleFontName(R::text(p, "titleFont"));
    if (p.count("titleFontSize")) b->setTitleFontSize(R::number(p, "titleFontSize"));
    if (p.count("titleColor")) b->setTitleColor(R::color(p, "titleColor"));
    b->setPressedActionEnabled(R::flag(p, "pressedAction"));
    if (p.count("zoomScale")) b->setZoomScale(R::number(p, "zoomScale"));
    return widgetCommon(b, p, true);
}

Node* imageView(const ValueMap& p, const std::string&) {
    const std::string picture = R::text(p, "picture");
    // With no picture, pictureSource is not called, so a "plist" given alone is not loaded.
    ui::ImageView* v = picture.empty() ? ui::ImageView::create() : ui::ImageView::create(picture, pictureSource(p));
    if (!v) return nullptr;
    if (R::flag(p, "scale9")) {
        v->setScale9Enabled(true);
        v->setCapInsets(capInsets(p));
    }
    return widgetCommon(v, p, false);
}

Node* text(const ValueMap& p, const std::string&) {
    ui::Text* t = ui::Text::create(R::text(p, "text"), R::text(p, "font"), R::number(p, "fontSize", 20));
    if (!t) return nullptr;
    t->setTextHorizontalAlignment(hAlign(p));
    t->setTextVerticalAlignment(vAlign(p));
    t->setTextColor(Color4B(R::color(p, "textColor", Color3B(255, 255, 255)), 255));
    // Without "areaSize" neither call is made, and the text keeps the sizing it was created with.
    if (p.count("areaSize")) {
        t->ignoreContentAdaptWithSize(false);
        t->setTextAreaSize(R::size(p, "areaSize"));
    }
    if (R::number(p, "outlineSize") > 0) {
        t->enableOutline(Color4B(R::color(p, "outlineColor", Color3B(0, 0, 0)), 255),
                         saturatingInt(double(R::number(p, "outlineSize"))));
    }
    return widgetCommon(t, p, false);
}

Node* textBMFont(const ValueMap& p, const std::string&) {
    ui::TextBMFont* t = ui::TextBMFont::create(R::text(p, "text"), R::text(p, "fntFile"));
    // A font that fails to load gives an empty widget, so the rest of the layout still builds. The
    // text from the file is not carried over to it.
    return widgetCommon(t ? t : ui::TextBMFont::create(), p, false);
}

// Falls back to an empty widget like textBMFont. Here "startChar" is handed over as a string,
// while the Label type passes the code of its first character.
Node* textAtlas(const ValueMap& p, const std::string&) {
    ui::TextAtlas* t = ui::TextAtlas::create(
        R::text(p, "text"), R::text(p, "charMap"), saturatingInt(double(R::number(p, "itemWidth"))),
        saturatingInt(double(R::number(p, "itemHeight"))), R::text(p, "startChar", "0"));
    return widgetCommon(t ? t : ui::TextAtlas::create(), p, false);
}

Node* textField(const ValueMap& p, const std::string&) {
    ui::TextField* f =
        ui::TextField::create(R::text(p, "placeholder"), R::text(p, "font"), R::number(p, "fontSize", 20));
    if (!f) return nullptr;
    if (p.count("text")) f->setString(R::text(p, "text"));
    if (p.count("textColor")) f->setTextColor(Color4B(R::color(p, "textColor"), 255));
    if (p.count("placeholderColor")) f->setPlaceHolderColor(Color4B(R::color(p, "placeholderColor"), 255));
    // A missing, zero or negative "maxLength" leaves the field's limit as create set it.
    if (R::number(p, "maxLength") > 0) {
        f->setMaxLengthEnabled(true);
        f->setMaxLength(saturatingIntFromFile(R::number(p, "maxLength"), "maxLength"));
    }
    if (R::flag(p, "password")) f->setPasswordEnabled(true);
    return widgetCommon(f, p, true);
}

Node* loadingBar(const ValueMap& p, const std::string&) {
    ui::LoadingBar* bar = ui::LoadingBar::create(R::text(p, "picture"), pictureSource(p), R::number(p, "percent"));
    if (!bar) return nullptr;
    // Only "right" changes anything; other values keep the bar's initial direction.
    if (R::text(p, "direction", "left") == "right") bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    if (R::flag(p, "scale9")) {
        bar->setScale9Enabled(true);
        bar->setCapInsets(capInsets(p));
    }
    return widgetCommon(bar, p, false);
}

// Also used for scroll and list views, through scrollCommon, so clipping and background work the
// same in all three.
void layoutCommon(ui::Layout* l, const ValueMap& p) {
    l->setClippingEnabled(R::flag(p, "clipping"));
    // The colour switches the background on: "backgroundOpacity" without "backgroundColor" is
    // ignored. With a colour and no opacity, the background is opaque.
    if (p.count("backgroundColor")) {
        l->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        l->setBackGroundColor(R::color(p, "backgroundColor"));
        l->setBackGroundColorOpacity(
            saturatingByteFromFile(R::number(p, "backgroundOpacity", 255), "backgroundOpacity"));
    }
}

Node* layout(const ValueMap& p, const std::string&) {
    ui::Layout* l = ui::Layout::create();
    if (!l) return nullptr;
    layoutCommon(l, p);
    return widgetCommon(l, p, false);
}

// The fallback covers only a missing "direction". Text that matches none of the names gives
// VERTICAL, whatever the fallback was.
ui::ScrollView::Direction scrollDirection(const ValueMap& p, const char* fallback) {
    const std::string d = R::text(p, "direction", fallback);
    if (d == "horizontal") return ui::ScrollView::Direction::HORIZONTAL;
    if (d == "both") return ui::ScrollView::Direction::BOTH;
    if (d == "none") return ui::ScrollView::Direction::NONE;
    return ui::ScrollView::Direction::VERTICAL;
}

// By default bouncing is off and the scroll bar is on, both set explicitly here.
void scrollCommon(ui::ScrollView* s, const ValueMap& p) {
    layoutCommon(s, p);
    s->setBounceEnabled(R::flag(p, "bounce"));
    s->setScrollBarEnabled(R::flag(p, "scrollBar", true));
}

Node* scrollView(const ValueMap& p, const std::string&) {
    ui::ScrollView* s = ui::ScrollView::create();
    if (!s) return nullptr;
    scrollCommon(s, p);
    s->setDirection(scrollDirection(p, "vertical"));
    // Without "innerSize" the inner container keeps the size the scroll view gave it.
    if (p.count("innerSize")) s->setInnerContainerSize(R::size(p, "innerSize"));
    return widgetCommon(s, p, true);
}

// Takes no "innerSize", unlike scrollView. A missing "itemsMargin" sets the margin to 0.
Node* listView(const ValueMap& p, const std::string&) {
    ui::ListView* l = ui::ListView::create();
    if (!l) return nullptr;
    scrollCommon(l, p);
    l->setDirection(scrollDirection(p, "vertical"));
    l->setItemsMargin(R::number(p, "itemsMargin"));
    return widgetCommon(l, p, true);
}

} // namespace

// The names are the exact, case-sensitive "type" strings in layout files, so renaming one breaks
// the files that use it. A second call just stores the same creators again, but it also replaces
// any that other code registered under these names in between.
void registerWidgetReaders() {
    LayoutReader::registerType("Button", button);
    LayoutReader::registerType("ImageView", imageView);
    LayoutReader::registerType("Text", text);
    LayoutReader::registerType("TextBMFont", textBMFont);
    LayoutReader::registerType("TextAtlas", textAtlas);
    LayoutReader::registerType("TextField", textField);
    LayoutReader::registerType("LoadingBar", loadingBar);
    LayoutReader::registerType("Layout", layout);
    LayoutReader::registerType("ScrollView", scrollView);
    LayoutReader::registerType("ListView", listView);
}

} // namespace engine
