#pragma once
// Glyph pictures for labels, rendered by FreeType into pages of one texture
// each (white, premultiplied alpha coverage), packed in shelves.
//
// The face is the label's own font file when it can be read, otherwise the
// fallback font found at run time: $QM_FALLBACK_FONT, then the Debian places
// of WenQuanYi Micro Hei (which covers the game's Chinese and Latin text),
// then DejaVu Sans. With no face at all glyphs are empty and labels draw no
// text, as before. Layout never depends on this: a label's advances come from
// FontMetrics, so the fixed-advance fallback keeps widths stable; a glyph of
// another face is centred in its advance.
//
// Only a renderer that draws pixels asks for glyphs; the recording renderer
// gets each glyph's advance cell instead.

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

struct Glyph {
    Texture2D* page = nullptr; // null: nothing to draw (a space, a missing glyph)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // v0 is the glyph's top row
    int width = 0, height = 0;
    int bearingX = 0, bearingY = 0; // from the pen on the baseline to the bitmap's top-left
    float advance = 0;
};

class FontAtlas {
public:
    static constexpr int kPageSize = 1024;

    static FontAtlas* getInstance();
    static void resetInstance();
    ~FontAtlas();

    // The glyph of a code point at a pixel size; cached.
    const Glyph& glyph(const std::string& fontFile, int pixelSize, char32_t codePoint);
    // The face's ascent and line height at a pixel size (0 without a face).
    float ascender(const std::string& fontFile, int pixelSize);
    float lineHeight(const std::string& fontFile, int pixelSize);
    // Uploads glyphs added since the last call into their page textures.
    void commitPages();
    bool hasFace(const std::string& fontFile);
    size_t pageCount() const { return pages_.size(); }
    // Where the fallback font was found; empty when nowhere.
    static std::string fallbackFontPath();

private:
    FontAtlas();
    struct Face;
    struct Page {
        RefPtr<Texture2D> texture; // its pixels are written in place
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        bool dirty = false;
    };
    Face* face(const std::string& fontFile);
    bool place(int w, int h, Page*& page, int& x, int& y);

    void* library_ = nullptr; // FT_Library
    std::map<std::string, std::unique_ptr<Face>> faces_; // by font file; the fallback under ""
    std::map<std::tuple<Face*, int, char32_t>, Glyph> glyphs_;
    std::vector<std::unique_ptr<Page>> pages_;
};

} // namespace engine
