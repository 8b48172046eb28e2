#pragma once
// Text. Three kinds share one node:
// - TTF and system-font labels: metrics from FontMetrics (FreeType when the
//   font file exists, fixed advances otherwise);
// - bitmap-font labels (.fnt): advances and line height from the font file;
// - character-map labels: a picture cut into equal cells, the first cell
//   showing `startChar`; every character is one cell wide.
//
// Layout: lines break at "\n"; with a width (dimensions or a maximum line
// width) lines also wrap, between words of Latin text and between any two
// Chinese characters; a word longer than the width is cut. The content size is
// the dimensions where given; a zero height (or no dimensions) grows with the
// lines, and no width takes the widest line.

#include "engine/scene/BMFontConfiguration.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    enum class Kind { TTF, System, BMFont, CharMap };

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::LEFT,
                                TextVAlignment v = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::LEFT,
                                       TextVAlignment v = TextVAlignment::TOP);
    // Null (logged) when the font file cannot be read.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment h = TextHAlignment::LEFT, float maxLineWidth = 0);
    static Label* createWithCharMap(const std::string& picture, int itemWidth, int itemHeight, int startChar);

    Label() = default;

    Kind getKind() const { return kind_; }
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Lines after wrapping, as laid out.
    const std::vector<std::string>& getLines() const { return lines_; }
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }

    void setFontFile(const std::string& file);
    const std::string& getFontFile() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    bool setBMFontFilePath(const std::string& fntFile);

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setAlignment(TextHAlignment h) { hAlign_ = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        hAlign_ = h;
        vAlign_ = v;
    }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setLineHeight(float height);
    float getLineHeight() const;

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void enableOutline(const Color4B& color, int size = 1);
    void enableGlow(const Color4B& color);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2), int blur = 0);
    void disableEffect();
    int getOutlineSize() const { return outlineSize_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    bool isGlowEnabled() const { return glow_; }
    bool isShadowEnabled() const { return shadow_; }
    const Size& getShadowOffset() const { return shadowOffset_; }

    // Width of a text on one line, as this label would lay it out.
    float measure(const std::string& text) const;

    // One quad per shown glyph: TTF and system text from the glyph atlas
    // when the renderer draws pixels (each glyph's advance cell otherwise),
    // bitmap-font and character-map text from their pictures.
    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    // Appends one glyph quad (node space rectangle and texture rectangle).
    void addGlyph(const AffineTransform& transform, const Rect& box, float u0, float v0, float u1, float v1,
                  const Color4B& color);
    bool initWith(Kind kind, const std::string& text, const std::string& font, float size, const Size& dimensions,
                  TextHAlignment h, TextVAlignment v);
    float advance(char32_t c) const;
    void relayout();

    Kind kind_ = Kind::System;
    std::string text_;
    std::string font_;
    float fontSize_ = 12.0f;
    std::shared_ptr<const BMFontConfiguration> bmfont_;
    int itemWidth_ = 0, itemHeight_ = 0, startChar_ = 0;

    Size dimensions_;
    float maxLineWidth_ = 0.0f;
    float lineHeight_ = 0.0f; // 0: the font's own
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    std::vector<std::string> lines_;

    Color4B textColor_ = Color4B(255, 255, 255, 255);
    int outlineSize_ = 0;
    Color4B outlineColor_;
    bool glow_ = false;
    Color4B glowColor_;
    bool shadow_ = false;
    Color4B shadowColor_;
    Size shadowOffset_;
    std::vector<Vertex> vertices_; // reused every frame
    std::vector<uint16_t> indices_;
};

} // namespace engine
