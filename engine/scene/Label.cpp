/*
 * Breaks a string into lines and draws its characters as quads. Setters that change the
 * measurements run relayout, which stores the lines and sets the content size; draw later turns
 * the stored lines into vertices and submits them. Both take character widths from the same
 * advance function, so lines keep the width they were broken at. The label's kind decides where
 * advances and pictures come from: the font metrics and glyph atlas, a bitmap font description, or
 * a picture divided into equal cells.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontMetrics.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Chinese, Japanese and Korean text may break between any two characters.
bool breaksAnywhere(char32_t c) {
    // U+4E2D falls in the first range and may end a line; the letter A is in none and stays with
    // its word.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

} // namespace

Label* Label::create() { return makeAutoreleased<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return makeAutoreleased<Label>(&Label::initWith, Kind::TTF, text, fontFile, fontSize, dimensions, h, v);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return makeAutoreleased<Label>(&Label::initWith, Kind::System, text, font, fontSize, dimensions, h, v);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment h,
                               float maxLineWidth) {
    // Loaded before a label is made, so a bad file gives null and no half-built label.
    auto cfg = BMFontConfiguration::load(fntFile);
    if (!cfg) return nullptr;
    // The text is held back because initWith lays out at once, while the description that supplies
    // the advances is set just below. setString then does the real layout.
    Label* label = makeAutoreleased<Label>(&Label::initWith, Kind::BMFont, std::string(), fntFile,
                                           static_cast<float>(cfg->fontSize), Size(), h, TextVAlignment::TOP);
    if (!label) return nullptr;
    label->bmfont_ = cfg;
    label->maxLineWidth_ = maxLineWidth;
    label->setString(text);
    return label;
}

Label* Label::createWithCharMap(const std::string& picture, int itemWidth, int itemHeight, int startChar) {
    // The picture's path is stored as the font name, and draw loads the picture from there.
    Label* label =
        makeAutoreleased<Label>(&Label::initWith, Kind::CharMap, std::string(), picture, static_cast<float>(itemHeight),
                                Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
    if (!label) return nullptr;
    label->itemWidth_ = itemWidth;
    label->itemHeight_ = itemHeight;
    label->startChar_ = startChar;
    label->relayout();
    return label;
}

bool Label::initWith(Kind kind, const std::string& text, const std::string& font, float size, const Size& dimensions,
                     TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) return false;
    kind_ = kind;
    font_ = font;
    fontSize_ = size;
    dimensions_ = dimensions;
    hAlign_ = h;
    vAlign_ = v;
    text_ = text;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    // The same text is skipped only when it already has lines; an empty text has none and is laid
    // out again.
    if (text == text_ && !lines_.empty()) return;
    text_ = text;
    relayout();
}

void Label::setFontFile(const std::string& file) {
    font_ = file;
    // A name with a dot counts as a font file, so a system label then takes the font's own
    // metrics. Labels of other kinds keep their kind.
    if (kind_ == Kind::System && file.find('.') != std::string::npos) kind_ = Kind::TTF;
    relayout();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    relayout();
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    auto cfg = BMFontConfiguration::load(fntFile);
    // Nothing has been changed yet, so on failure the label keeps its old font and layout.
    if (!cfg) return false;
    kind_ = Kind::BMFont;
    bmfont_ = cfg;
    font_ = fntFile;
    fontSize_ = static_cast<float>(cfg->fontSize);
    relayout();
    return true;
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    relayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = width;
    relayout();
}

void Label::setLineHeight(float height) {
    lineHeight_ = height;
    relayout();
}

float Label::getLineHeight() const {
    // A height set by hand wins over the font's; setting 0 or less goes back to the font's own.
    if (lineHeight_ > 0) return lineHeight_;
    switch (kind_) {
        case Kind::BMFont: return bmfont_ ? static_cast<float>(bmfont_->lineHeight) : fontSize_;
        case Kind::CharMap: return static_cast<float>(itemHeight_);
        case Kind::TTF: return FontMetrics::getInstance()->lineHeight(font_, fontSize_);
        case Kind::System: return fontSize_;
    }
    return fontSize_;
}

void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    outlineSize_ = std::max(0, size);
}

void Label::enableGlow(const Color4B& color) {
    glow_ = true;
    glowColor_ = color;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
}

void Label::disableEffect() {
    outlineSize_ = 0;
    glow_ = false;
    shadow_ = false;
}

// A character missing from a bitmap font takes no width, whereas a char map gives one cell to any
// character, even one its picture does not hold.
float Label::advance(char32_t c) const {
    switch (kind_) {
        case Kind::BMFont: return bmfont_ ? static_cast<float>(bmfont_->advance(c)) : 0.0f;
        case Kind::CharMap: return static_cast<float>(itemWidth_);
        case Kind::TTF: return FontMetrics::getInstance()->advance(font_, fontSize_, c);
        case Kind::System: return c < 0x80 ? fontSize_ / 2 : fontSize_;
    }
    return 0.0f;
}

// Adds up the text as one run, without wrapping or trimming; a newline is measured like any other
// character.
float Label::measure(const std::string& text) const {
    float w = 0;
    for (char32_t c : utf8ToUtf32(text)) w += advance(c);
    return w;
}

// Fills each line with units until the next one would pass the width. With fixed advances at size
// 20 and a width of 60, "ab cde" measures 20 + 10 + 30 = 60 and stays whole, while "ab cdef"
// measures 70 and becomes "ab" and "cdef".
void Label::relayout() {
    lines_.clear();
    // Fixed dimensions win over the maximum line width; when neither is set, newlines alone break
    // the text.
    const float width = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    std::u32string all = utf8ToUtf32(text_);
    std::vector<std::u32string> lines;
    std::u32string line;
    float lineWidth = 0;
    size_t i = 0;
    auto flush = [&] {
        // Spaces at the end are dropped before the line is stored, so they do not shift centred or
        // right-aligned text.
        while (!line.empty() && line.back() == U' ') {
            lineWidth -= advance(U' ');
            line.pop_back();
        }
        lines.push_back(line);
        line.clear();
        lineWidth = 0;
    };
    while (i < all.size()) {
        char32_t c = all[i];
        if (c == U'\n') {
            flush();
            ++i;
            continue;
        }
        // The next unit that must stay whole: a run of Latin letters, or one character.
        size_t end = i + 1;
        if (!breaksAnywhere(c) && c != U' ') {
            while (end < all.size() && all[end] != U' ' && all[end] != U'\n' && !breaksAnywhere(all[end])) ++end;
        }
        float unitWidth = 0;
        for (size_t k = i; k < end; ++k) unitWidth += advance(all[k]);
        // A space does not cause a break: one that overflows stays at the end of the line, where
        // flush trims it.
        if (width > 0 && lineWidth + unitWidth > width && !line.empty() && c != U' ') {
            flush();
        }
        if (width > 0 && unitWidth > width && line.empty()) {
            // A word wider than the line is cut where it overflows.
            for (size_t k = i; k < end; ++k) {
                float a = advance(all[k]);
                // The first character of a line is taken however wide it is, so a width below one
                // character gives one character per line and no empty lines.
                if (!line.empty() && lineWidth + a > width) flush();
                line.push_back(all[k]);
                lineWidth += a;
            }
        } else if (!(c == U' ' && line.empty() && !lines.empty() && width > 0)) {
            // The condition above drops a space that would begin a later line while wrapping is
            // on. Spaces at the start of the first line are kept.
            line.append(all, i, end - i);
            lineWidth += unitWidth;
        }
        i = end;
    }
    // A newline at the end opens one more line: "a\n" is stored as "a" and an empty line.
    if (!line.empty() || lines.empty() || (!all.empty() && all.back() == U'\n')) flush();

    float widest = 0;
    for (const std::u32string& l : lines) {
        // Measured again from the stored line, since flush may have trimmed spaces from it.
        float w = 0;
        for (char32_t c : l) w += advance(c);
        widest = std::max(widest, w);
        lines_.push_back(utf32ToUtf8(l));
    }
    // The flush above stores one empty line even for an empty text. Dropping it gives a height of
    // 0 unless the dimensions set one.
    if (text_.empty()) lines_.clear();
    const float h = static_cast<float>(std::max<size_t>(lines_.size(), text_.empty() ? 0 : 1)) * getLineHeight();
    setContentSize(
        Size(dimensions_.width > 0 ? dimensions_.width : widest, dimensions_.height > 0 ? dimensions_.height : h));
}

// The box is in the label's own space with y upwards, while v runs down the picture, so the bottom
// corners take v1 and the top ones v0.
void Label::addGlyph(const AffineTransform& transform, const Rect& box, float u0, float v0, float u1, float v1,
                     const Color4B& color) {
    // Indices are 16 bits wide, so quads past that range are left out; 16383 of them, or 65532
    // vertices, fit.
    if (vertices_.size() + 4 > 65535) return;
    const auto base = static_cast<uint16_t>(vertices_.size());
    const float x0 = box.origin.x, y0 = box.origin.y, x1 = x0 + box.size.width, y1 = y0 + box.size.height;
    vertices_.push_back(Vertex{transform.apply(Vec2(x0, y0)), u0, v1, color});
    vertices_.push_back(Vertex{transform.apply(Vec2(x1, y0)), u1, v1, color});
    vertices_.push_back(Vertex{transform.apply(Vec2(x1, y1)), u1, v0, color});
    vertices_.push_back(Vertex{transform.apply(Vec2(x0, y1)), u0, v0, color});
    // The third quad has base 8 and gets the indices 8, 9, 10, 10, 11, 8.
    for (uint16_t i : kQuadIndices) indices_.push_back(static_cast<uint16_t>(base + i));
}

void Label::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || text_.empty()) return;
    DrawCommand cmd = makeDrawCommand(*this, "label", transform, Rect(Vec2(), getContentSize()));
    cmd.text = text_;
    cmd.texture = font_;
    const Color3B& shown = getDisplayedColor();
    // The text colour is scaled by the node's colour: a channel of 200 shown through 128 gives
    // 100.
    cmd.color =
        Color3B(static_cast<uint8_t>(textColor_.r * shown.r / 255), static_cast<uint8_t>(textColor_.g * shown.g / 255),
                static_cast<uint8_t>(textColor_.b * shown.b / 255));
    cmd.opacity = static_cast<uint8_t>(textColor_.a * getDisplayedOpacity() / 255);
    // Atlas pixels are premultiplied, so the vertex colour is too: a channel of 200 at opacity 128
    // is stored as 100.
    const Color4B color = vertexColor(cmd.color, cmd.opacity, true);

    // These buffers are members and still hold the quads of the last draw.
    vertices_.clear();
    indices_.clear();
    const Size& size = getContentSize();
    const float lineH = getLineHeight();
    const float textH = lineH * static_cast<float>(lines_.size());
    // The height of the first line's top above the label's bottom. For a label 100 high with 40 of
    // text it is 100 at the top, 70 centred and 40 at the bottom.
    float top = size.height;
    if (vAlign_ == TextVAlignment::CENTER) top = size.height - (size.height - textH) / 2;
    if (vAlign_ == TextVAlignment::BOTTOM) top = textH;

    const bool pixels = renderer->drawsPixels();
    const int px = std::max(1, static_cast<int>(std::lround(fontSize_)));
    // Bitmap fonts and char maps bring their own picture, and a renderer that draws no pixels
    // needs no glyphs, so in these cases the atlas is not even created.
    FontAtlas* atlas = pixels && (kind_ == Kind::TTF || kind_ == Kind::System) ? FontAtlas::getInstance() : nullptr;
    // A system label passes an empty name, which selects the fallback face.
    const std::string& faceFile = kind_ == Kind::TTF ? font_ : std::string();
    // Glyphs are rendered at the size whose face line fills this label's
    // line (the fixed-advance layout may use a line smaller than the face's),
    // with the baseline at the face's ascent.
    float ascent = lineH * 0.8f;
    int glyphPx = px;
    if (atlas) {
        const float faceLine = atlas->lineHeight(faceFile, px);
        if (faceLine > 0) {
            // With a pixel size of 20, a label line of 20 and a face line of 25, glyphs are
            // rendered at 16. Rounding down favours glyphs that fit the line.
            glyphPx = std::max(1, static_cast<int>(std::floor(static_cast<float>(px) * lineH / faceLine)));
            ascent = atlas->ascender(faceFile, glyphPx);
        }
    }
    Texture2D* picture = nullptr;
    if (kind_ == Kind::CharMap) {
        picture = TextureCache::getInstance()->addImage(font_);
    } else if (kind_ == Kind::BMFont && bmfont_ && !bmfont_->pages.empty()) {
        // The page path is relative to the description's folder: "fonts/a.fnt" with the page
        // "a.png" loads "fonts/a.png".
        const size_t slash = font_.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : font_.substr(0, slash + 1);
        picture = TextureCache::getInstance()->addImage(folder + bmfont_->pages[0]);
    }
    // A size of 0 stands for no picture, and the char map and bitmap font branches below then add
    // no quads.
    const float tw = picture ? static_cast<float>(picture->getPixelsWide()) : 0.0f;
    const float th = picture ? static_cast<float>(picture->getPixelsHigh()) : 0.0f;

    for (size_t li = 0; li < lines_.size(); ++li) {
        const std::u32string line = utf8ToUtf32(lines_[li]);
        float lineWidth = 0;
        for (char32_t c : line) lineWidth += advance(c);
        // In a label 100 wide, a line of 60 starts at 0, at 20 when centred and at 40 when
        // right-aligned.
        float pen = 0;
        if (hAlign_ == TextHAlignment::CENTER) pen = (size.width - lineWidth) / 2;
        if (hAlign_ == TextHAlignment::RIGHT) pen = size.width - lineWidth;
        const float lineTop = top - lineH * static_cast<float>(li);
        const float baseline = lineTop - ascent;
        for (char32_t c : line) {
            const float adv = advance(c);
            if (kind_ == Kind::CharMap) {
                if (tw > 0 && itemWidth_ > 0 && itemHeight_ > 0) {
                    // Cells count from startChar_, left to right and then down. With cells 16 wide
                    // in a picture 64 wide and '0' as the start, '5' is index 5 with 4 per row, so
                    // it lies in column 1 of row 1, at x 16. Characters before the start are
                    // skipped.
                    const int index = static_cast<int>(c) - startChar_;
                    const int perRow = static_cast<int>(tw) / itemWidth_;
                    if (index >= 0 && perRow > 0) {
                        const float x = static_cast<float>((index % perRow) * itemWidth_);
                        const float y = static_cast<float>((index / perRow) * itemHeight_);
                        addGlyph(transform, Rect(pen, lineTop - itemHeight_, itemWidth_, itemHeight_), x / tw, y / th,
                                 (x + itemWidth_) / tw, (y + itemHeight_) / th, color);
                    }
                }
            } else if (kind_ == Kind::BMFont) {
                // The default iterator only gives both branches one type; the next line tests
                // bmfont_ before it compares the iterator.
                auto it = bmfont_ ? bmfont_->chars.find(c) : decltype(bmfont_->chars.end()){};
                if (bmfont_ && it != bmfont_->chars.end() && tw > 0 && it->second.width > 0) {
                    const BMFontChar& g = it->second;
                    const float x0 = pen + static_cast<float>(g.xOffset);
                    // The offset counts down from the line's top while y runs up: a top of 48, an
                    // offset of 5 and a height of 20 put the box between 23 and 43.
                    const float y1 = lineTop - static_cast<float>(g.yOffset);
                    addGlyph(transform, Rect(x0, y1 - g.height, g.width, g.height), g.x / tw, g.y / th,
                             (g.x + g.width) / tw, (g.y + g.height) / th, color);
                }
            } else if (atlas) {
                const Glyph& g = atlas->glyph(faceFile, glyphPx, c);
                if (g.page) {
                    // Glyphs on another page go in a command of their own.
                    if (picture && g.page != picture && !indices_.empty()) {
                        // The queued quads use pixels that may have just been written, so the
                        // pages are committed before the submit.
                        atlas->commitPages();
                        // Copied, because cmd is needed again for the quads on the next page.
                        DrawCommand run = cmd;
                        run.picture = picture;
                        renderer->submit(std::move(run), vertices_, indices_);
                        vertices_.clear();
                        indices_.clear();
                    }
                    picture = g.page;
                    // The glyph is centred in its layout advance: an advance of 20 and a glyph
                    // advance of 12 move it 4 to the right.
                    const float x0 = pen + static_cast<float>(g.bearingX) + (adv - g.advance) / 2;
                    // The bearing reaches from the baseline up to the bitmap's top. A baseline at
                    // 30, a bearing of 14 and a height of 18 give a box from 26 to 44, so 4 lie
                    // below the baseline.
                    const float y1 = baseline + static_cast<float>(g.bearingY);
                    addGlyph(transform, Rect(x0, y1 - g.height, g.width, g.height), g.u0, g.v0, g.u1, g.v1, color);
                }
            } else if (c != U' ') {
                addGlyph(transform, Rect(pen, lineTop - lineH, adv, lineH), 0, 0, 0, 0, color);
            }
            // The pen moves by the layout advance whatever was drawn, so a character without a
            // glyph still takes its space.
            pen += adv;
        }
    }
    // Covers the glyphs written since the last run and has to come before the final submit.
    if (atlas) atlas->commitPages();
    if (picture && !picture->isEmpty()) cmd.picture = picture;
    // Submitted even when no quad was added, so the renderer still gets the label's text, colour
    // and rectangle.
    renderer->submit(std::move(cmd), vertices_, indices_);
}

} // namespace engine
