/*
 * Renders glyphs with FreeType on first request and packs them into large textures, so that text
 * can be drawn as textured quads. A request finds the face, looks in the glyph map and, on a miss,
 * renders the bitmap, finds it a place on the last page and copies it into that page's pixels.
 * Copied pixels reach the texture through commitPages, so a caller commits before it submits quads
 * that use them. Pages and glyphs live as long as the atlas, and resetting it ends every page
 * pointer handed out.
 */
#include "engine/scene/FontAtlas.h"

#include "engine/base/Log.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/platform/FileUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace engine {

struct FontAtlas::Face {
    std::vector<uint8_t> bytes; // FreeType reads from these while the face lives
    FT_Face face = nullptr;
    int sizeSet = -1;
    // One face serves labels of many sizes, so the size last set is remembered to save the
    // FreeType call. It is recorded on success alone.
    bool setSize(int px) {
        if (sizeSet == px) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(px, 1))) != 0) return false;
        sizeSet = px;
        return true;
    }
};

namespace {

std::unique_ptr<FontAtlas>& instance() {
    static std::unique_ptr<FontAtlas> a;
    return a;
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable, since FreeType would have nothing to open.
    return !out.empty();
}

} // namespace

FontAtlas* FontAtlas::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new FontAtlas());
    return p.get();
}

void FontAtlas::resetInstance() { instance().reset(); }

FontAtlas::FontAtlas() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        logError("font atlas: FreeType did not start; labels draw no glyphs");
        lib = nullptr;
    }
    library_ = lib;
}

FontAtlas::~FontAtlas() {
    for (auto& [name, f] : faces_) {
        // Faces are closed before clear() frees the bytes they read from, and before the library
        // that owns them is shut down.
        if (f && f->face) FT_Done_Face(f->face);
    }
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::string FontAtlas::fallbackFontPath() {
    std::vector<std::string> candidates;
    // The variable comes first in the list and so wins over the built-in places; an empty value is
    // ignored.
    if (const char* env = std::getenv("QM_FALLBACK_FONT"); env && *env) candidates.push_back(env);
    for (const char* p :
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        candidates.push_back(p);
    }
    for (const std::string& c : candidates) {
        // Being able to open the file is the whole test here; whether it holds a font shows when
        // FreeType opens it.
        if (std::ifstream(c, std::ios::binary)) return c;
    }
    return {};
}

FontAtlas::Face* FontAtlas::face(const std::string& fontFile) {
    // The label's own font when it can be read, else the fallback (cached under "").
    std::string key = fontFile;
    // A name without a dot is taken for a system font name. Such a name and a missing file both
    // turn into the empty key, so they share one fallback face.
    if (key.empty() || key.find('.') == std::string::npos || !FileUtils::getInstance()->isFileExist(key)) key.clear();
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    std::unique_ptr<Face> f;
    if (library_) {
        f = std::make_unique<Face>();
        bool read = false;
        std::string where = key;
        if (!key.empty()) {
            read = FileUtils::getInstance()->getContents(key, f->bytes);
        } else {
            where = fallbackFontPath();
            read = !where.empty() && readFile(where, f->bytes);
        }
        if (!read ||
            FT_New_Memory_Face(static_cast<FT_Library>(library_), f->bytes.data(),
                               static_cast<FT_Long>(f->bytes.size()), 0, &f->face) != 0) {
            if (key.empty()) {
                logWarning("font atlas: no fallback font (%s); labels without a font file draw no glyphs",
                           where.empty() ? "none found" : where.c_str());
            } else {
                logWarning("font atlas: FreeType can not open %s", key.c_str());
            }
            f.reset();
        }
    }
    Face* raw = f.get();
    // A null is stored too, so a file that FreeType refused is not read and logged again on each
    // request.
    faces_[key] = std::move(f);
    if (!raw && !key.empty()) return face("");
    return raw;
}

bool FontAtlas::hasFace(const std::string& fontFile) { return face(fontFile) != nullptr; }

float FontAtlas::ascender(const std::string& fontFile, int pixelSize) {
    Face* f = face(fontFile);
    if (!f || !f->setSize(pixelSize)) return 0;
    // FreeType gives these metrics in 1/64 pixel: 1216 becomes 19.
    return static_cast<float>(f->face->size->metrics.ascender) / 64.0f;
}

float FontAtlas::lineHeight(const std::string& fontFile, int pixelSize) {
    Face* f = face(fontFile);
    if (!f || !f->setSize(pixelSize)) return 0;
    return static_cast<float>(f->face->size->metrics.height) / 64.0f;
}

// Glyphs go left to right along a shelf, and a new shelf starts below the tallest glyph of the one
// before. The last page alone is tried, so room left on earlier pages is not used again. False
// means the glyph is larger than a whole page.
bool FontAtlas::place(int w, int h, Page*& page, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    page = pages_.empty() ? nullptr : pages_.back().get();
    // At shelfX 1010 a glyph 20 wide passes 1024, so a shelf at y 100 with height 30 is closed and
    // the next one starts at y 131.
    if (page && page->shelfX + w > kPageSize) {
        page->shelfY += page->shelfHeight + 1;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    if (!page || page->shelfY + h > kPageSize) {
        auto fresh = std::make_unique<Page>();
        Image blank;
        blank.width = kPageSize;
        blank.height = kPageSize;
        blank.rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
        fresh->texture = RefPtr<Texture2D>::adopt(new Texture2D());
        fresh->texture->initWithImage(blank);
        pages_.push_back(std::move(fresh));
        page = pages_.back().get();
    }
    x = page->shelfX;
    y = page->shelfY;
    // The spare pixel keeps neighbours apart, so that filtering at a glyph's edge does not pick up
    // the next glyph.
    page->shelfX += w + 1;
    page->shelfHeight = std::max(page->shelfHeight, h);
    return true;
}

// The returned reference stays valid while more glyphs are added, because a std::map does not move
// its entries.
const Glyph& FontAtlas::glyph(const std::string& fontFile, int pixelSize, char32_t codePoint) {
    static const Glyph none;
    Face* f = face(fontFile);
    if (!f) return none;
    // Keyed by the face and not by the file name, so names that share the fallback face also share
    // its glyphs.
    auto key = std::make_tuple(f, pixelSize, codePoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (f->setSize(pixelSize) && FT_Load_Char(f->face, codePoint, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = f->face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        Page* page = nullptr;
        int x = 0, y = 0;
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        // A space has no bitmap. It is cached with its advance and a null page, as is a glyph that
        // is too large or not in 8-bit grey.
        if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY && place(w, h, page, x, y)) {
            for (int row = 0; row < h; ++row) {
                const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                // Four bytes per pixel: x 5 in page row 2 starts at byte (2 * 1024 + 5) * 4 =
                // 8212.
                uint8_t* dst =
                    page->texture->editablePixels().rgba.data() + (static_cast<size_t>(y + row) * kPageSize + x) * 4;
                // Coverage goes into all four channels, which is white multiplied by its alpha:
                // 128 gives 128, 128, 128, 128.
                for (int col = 0; col < w; ++col) std::fill_n(dst + col * 4, 4, src[col]);
            }
            page->dirty = true;
            g.page = page->texture.get();
            g.width = w;
            g.height = h;
            const float s = static_cast<float>(kPageSize);
            g.u0 = static_cast<float>(x) / s;
            g.v0 = static_cast<float>(y) / s;
            g.u1 = static_cast<float>(x + w) / s;
            g.v1 = static_cast<float>(y + h) / s;
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

void FontAtlas::commitPages() {
    for (auto& page : pages_) {
        // Glyphs written to a page since the last commit share a single update of its texture.
        if (!page->dirty) continue;
        page->texture->pixelsChanged();
        page->dirty = false;
    }
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::FontAtlas", engine::ResetRank::kScene,
                                                        &engine::FontAtlas::resetInstance};
