/*
 * Measures characters and lines for layout, from FreeType when the font file opens and by fixed
 * rules otherwise. Both queries find the face first; advances are then cached by file, whole pixel
 * size and code point, while line heights are read from the face on each call. It opens its own
 * faces, apart from those that draw glyphs, so text can be measured without creating a texture.
 */
#include "engine/scene/FontMetrics.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/SingletonRegistry.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace engine {

struct FontMetrics::Impl {
    struct Face {
        std::vector<std::uint8_t> bytes; // FreeType reads from these while the face lives
        FT_Face face = nullptr;
    };
    FT_Library library = nullptr;
    std::map<std::string, std::unique_ptr<Face>> faces; // null entry: not openable
    std::map<std::tuple<std::string, int, char32_t>, float> advances;

    // Opens a file once and remembers the outcome, failure included. A font file that appears
    // after the first request is therefore not noticed until resetInstance.
    Face* face(const std::string& file) {
        auto it = faces.find(file);
        if (it != faces.end()) return it->second.get();
        std::unique_ptr<Face> f;
        if (library && !file.empty() && file.find('.') != std::string::npos &&
            FileUtils::getInstance()->isFileExist(file)) {
            f = std::make_unique<Face>();
            if (!FileUtils::getInstance()->getContents(file, f->bytes) ||
                FT_New_Memory_Face(library, f->bytes.data(), static_cast<FT_Long>(f->bytes.size()), 0, &f->face) != 0) {
                logWarning("font %s: FreeType can not open it; fixed advances are used", file.c_str());
                f.reset();
            }
        }
        // Taken before the move, which leaves f empty.
        Face* raw = f.get();
        faces[file] = std::move(f);
        return raw;
    }
};

namespace {

std::unique_ptr<FontMetrics>& instance() {
    static std::unique_ptr<FontMetrics> m;
    return m;
}

// At size 24 the letter A advances 12 and a Chinese character 24.
float fallbackAdvance(float size, char32_t cp) { return cp < 0x80 ? size / 2 : size; }

} // namespace

FontMetrics::FontMetrics() : impl_(new Impl()) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        logError("font metrics: FreeType did not start; fixed advances are used");
        impl_->library = nullptr;
    }
}

FontMetrics::~FontMetrics() {
    for (auto& [name, f] : impl_->faces) {
        // A face must be closed while its bytes and the library still exist, hence the order of
        // these steps.
        if (f && f->face) FT_Done_Face(f->face);
    }
    impl_->faces.clear();
    if (impl_->library) FT_Done_FreeType(impl_->library);
    delete impl_;
}

FontMetrics* FontMetrics::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new FontMetrics());
    return p.get();
}

void FontMetrics::resetInstance() { instance().reset(); }

bool FontMetrics::hasFace(const std::string& fontFile) { return impl_->face(fontFile) != nullptr; }

float FontMetrics::advance(const std::string& fontFile, float size, char32_t codePoint) {
    Impl::Face* f = impl_->face(fontFile);
    if (!f) return fallbackAdvance(size, codePoint);
    // FreeType is asked for whole pixels, so sizes 23.6 and 24.4 both use the entry for 24.
    const int px = static_cast<int>(std::lround(size));
    auto key = std::make_tuple(fontFile, px, codePoint);
    auto it = impl_->advances.find(key);
    if (it != impl_->advances.end()) return it->second;
    // Stays the answer when the face can not be sized or the character can not be loaded.
    float adv = fallbackAdvance(size, codePoint);
    // A face has one current size, shared by all requests, so it is set before each load.
    if (FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(std::max(px, 1))) == 0 &&
        FT_Load_Char(f->face, codePoint, FT_LOAD_DEFAULT) == 0) {
        adv = static_cast<float>(f->face->glyph->advance.x) / 64.0f;
    }
    impl_->advances.emplace(key, adv);
    return adv;
}

float FontMetrics::lineHeight(const std::string& fontFile, float size) {
    Impl::Face* f = impl_->face(fontFile);
    if (!f) return size;
    const int px = static_cast<int>(std::lround(size));
    // Set again here, since an earlier advance may have left the face at another size.
    if (FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(std::max(px, 1))) != 0) return size;
    return static_cast<float>(f->face->size->metrics.height) / 64.0f;
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::FontMetrics", engine::ResetRank::kScene,
                                                        &engine::FontMetrics::resetInstance};
