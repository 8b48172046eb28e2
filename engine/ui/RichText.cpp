/*
 * Turns a list of elements into labels and sprites, breaks them into lines and positions them as
 * children. An edit to the list or the spacing ends in formatText(), which drops the nodes of the
 * last layout and builds new ones. The element cases and addText() fill a local table of lines,
 * then place() turns that table into coordinates and the total text size. The last entry of the
 * table and the running lineWidth form one shared cursor, so whoever opens a line must also zero
 * the width.
 */
#include "engine/ui/RichText.h"

#include "engine/base/Utf8.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/RichElementImage.h"
#include "engine/ui/RichElementText.h"

#include <algorithm>

namespace engine::ui {

namespace {

// ASCII punctuation and digits count as word characters, so "end.Next" holds together. Code points
// from 0x80 up do not, so a line may break on either side of them.
bool isWordChar(char32_t c) { return c < 0x80 && c != U' ' && c != U'\t'; }

// Also called with empty text to get a measuring label, so measuring and display use the same font
// settings. The bottom-left anchor matches the corner that place() computes.
Label* makeLabel(const RichElementText& element, const std::string& text) {
    Label* label = Label::createWithSystemFont(text, "", element.getFontSize());
    label->setFontFile(element.getFontName());
    label->setTextColor(
        Color4B(element.getColor().r, element.getColor().g, element.getColor().b, element.getOpacity()));
    label->setAnchorPoint(Vec2(0, 0));
    return label;
}

// How many code points of `text` fit in `width` on one line of `label`,
// backing up to the last space when that would cut a Latin word.
size_t fittingPrefix(const Label& label, const std::u32string& text, float width) {
    // Measures the whole prefix again for each added code point and stops at the first one that is
    // too wide.
    size_t n = 0;
    while (n < text.size() && label.measure(utf32ToUtf8(text.substr(0, n + 1))) <= width) ++n;
    if (n == 0 || n == text.size()) return n;
    // In "hello world" with n = 8 the cut would fall inside "world", so the loop walks back to the
    // space and returns 6, which keeps "hello " on this line. If the prefix has no such break, n
    // stands and the word is cut.
    if (isWordChar(text[n]) && isWordChar(text[n - 1])) {
        for (size_t i = n; i > 0; --i) {
            if (!isWordChar(text[i - 1])) return i;
        }
    }
    return n;
}

} // namespace

RichText* RichText::create() { return makeAutoreleased<RichText>(); }

bool RichText::init() {
    if (!Widget::init()) return false;
    return true;
}

void RichText::pushBackElement(RichElement* element) {
    if (!element) return;
    elements_.emplace_back(element);
    formatText();
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element) return;
    // Out-of-range positions are pulled in, unlike in removeElement(int), which ignores them: -3
    // inserts at the front, 99 in a list of four appends.
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(elements_.size())));
    elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(at), RefPtr<RichElement>(element));
    formatText();
}

void RichText::removeElement(int index) {
    if (index < 0 || index >= static_cast<int>(elements_.size())) return;
    elements_.erase(elements_.begin() + index);
    formatText();
}

void RichText::removeElement(RichElement* element) {
    // Compares pointers, so an element that was pushed twice loses both entries.
    std::erase_if(elements_, [element](const RefPtr<RichElement>& e) { return e.get() == element; });
    formatText();
}

void RichText::setVerticalSpace(float space) {
    verticalSpace_ = space;
    formatText();
}

void RichText::onSizeChanged() {
    // A size change made while formatText() runs must not start a second layout inside the first.
    if (!formatting_) formatText();
}

void RichText::addText(const RichElement& element, std::vector<std::vector<Piece>>& lines, float& lineWidth,
                       float maxWidth) {
    // The cast relies on the type check in formatText()'s switch.
    const auto& text = static_cast<const RichElementText&>(element);
    Label* measure = makeLabel(text, "");
    // Cutting by code points means a wrap cannot split a UTF-8 sequence.
    std::u32string rest = utf8ToUtf32(text.getText());
    auto putPiece = [&](const std::u32string& run) {
        Label* label = makeLabel(text, utf32ToUtf8(run));
        const Size& s = label->getContentSize();
        lines.back().push_back(Piece{RefPtr<Node>(label), s.width, s.height});
        lineWidth += s.width;
    };
    while (!rest.empty()) {
        // "a\n\nb" gives the runs "a", "" and "b". The empty run adds no piece, but its break
        // still opens a line, which leaves an empty line in between.
        const size_t lineBreak = rest.find(U'\n');
        std::u32string run = rest.substr(0, lineBreak);
        rest = lineBreak == std::u32string::npos ? std::u32string() : rest.substr(lineBreak + 1);
        while (!run.empty()) {
            if (maxWidth <= 0) {
                putPiece(run);
                break;
            }
            size_t n = fittingPrefix(*measure, run, maxWidth - lineWidth);
            // Nothing fits beside what is already on the line, so the same run is tried again with
            // the full width.
            if (n == 0 && !lines.back().empty()) {
                lines.emplace_back();
                lineWidth = 0;
                continue;
            }
            // On an empty line one code point is taken even if it is too wide; otherwise the run
            // would never shrink and the loop would not end.
            if (n == 0) n = 1;
            putPiece(run.substr(0, n));
            run = run.substr(n);
            if (run.empty()) break;
            // Spaces at the wrap point are dropped so that the next line does not start indented.
            run.erase(0, run.find_first_not_of(U' '));
            lines.emplace_back();
            lineWidth = 0;
        }
        if (lineBreak != std::u32string::npos) {
            lines.emplace_back();
            lineWidth = 0;
        }
    }
}

void RichText::formatText() {
    formatting_ = true;
    // Removes just the nodes of the previous layout; children added by other means stay.
    for (Node* node : renderers_) removeChild(node);
    renderers_.clear();
    // Zero stands for "no wrapping" here and in addText().
    const float maxWidth = isIgnoreContentAdaptWithSize() ? 0.0f : getContentSize().width;
    std::vector<std::vector<Piece>> lines(1);
    float lineWidth = 0;
    for (const RefPtr<RichElement>& element : elements_) {
        switch (element->getType()) {
            case RichElement::Type::TEXT: addText(*element, lines, lineWidth, maxWidth); break;
            case RichElement::Type::IMAGE: {
                const auto& image = static_cast<const RichElementImage&>(*element);
                Scale9Sprite* sprite = Scale9Sprite::create();
                loadPicture(sprite, image.getPicture(), image.getPictureType());
                sprite->setAnchorPoint(Vec2(0, 0));
                sprite->setColor(image.getColor());
                sprite->setOpacity(image.getOpacity());
                const Size s = sprite->getContentSize();
                // A picture wider than the whole width stays on a line that is still empty, since
                // a new line would give it no more room.
                if (maxWidth > 0 && lineWidth + s.width > maxWidth && !lines.back().empty()) {
                    lines.emplace_back();
                    lineWidth = 0;
                }
                lines.back().push_back(Piece{RefPtr<Node>(sprite), s.width, s.height});
                lineWidth += s.width;
                break;
            }
            case RichElement::Type::NEWLINE:
                lines.emplace_back();
                lineWidth = 0;
                break;
        }
    }
    // place() sets textSize_, which getAutoRenderSize() reports, so it has to run before the size
    // is refreshed.
    place(lines);
    refreshContentSize();
    formatting_ = false;
}

// Works in two passes, because the first line's y depends on the total height when the size
// adapts.
void RichText::place(const std::vector<std::vector<Piece>>& lines) {
    std::vector<float> heights;
    float total = 0, widest = 0, previous = 0;
    for (const auto& line : lines) {
        float h = 0, w = 0;
        for (const Piece& p : line) {
            h = std::max(h, p.height);
            w += p.width;
        }
        // A leading empty line gets height 0, as there is no line before it to copy.
        if (line.empty()) h = previous;
        previous = h;
        heights.push_back(h);
        total += h;
        widest = std::max(widest, w);
    }
    // A trailing empty line (the text ends with a break) takes no room.
    if (lines.size() > 1 && lines.back().empty()) {
        total -= heights.back();
        heights.back() = 0;
    }
    total += verticalSpace_ * static_cast<float>(lines.size() > 0 ? lines.size() - 1 : 0);
    textSize_ = Size(widest, total);

    const float top = isIgnoreContentAdaptWithSize() ? total : getContentSize().height;
    float y = top;
    lines_.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        // Pieces are anchored at the bottom, so the height comes off before placing. Three lines
        // of 20 with spacing 4 total 68 and land at y = 48, 24 and 0.
        y -= heights[i];
        float x = 0;
        lines_.emplace_back();
        for (const Piece& p : lines[i]) {
            p.node->setPosition(Vec2(x, y));
            // The table of pieces dies with formatText(), so from here on the child list keeps the
            // node alive for the raw pointers in renderers_ and lines_.
            addChild(p.node.get());
            renderers_.push_back(p.node.get());
            lines_.back().push_back(p.node.get());
            x += p.width;
        }
        y -= verticalSpace_;
    }
}

} // namespace engine::ui
