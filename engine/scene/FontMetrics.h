#pragma once
// Glyph advances and line heights for labels. With a font file that FreeType
// can open, the numbers are the font's own at the pixel size asked for;
// without one (a missing file, a system font name), every code point below
// U+0080 advances half the font size and every other one the full size, and a
// line is one font size high. So layout widths are stable in tests on any
// machine. Faces and advances are cached.

#include <cstdint>
#include <string>

namespace engine {

class FontMetrics {
public:
    static FontMetrics* getInstance();
    static void resetInstance();

    float advance(const std::string& fontFile, float size, char32_t codePoint);
    float lineHeight(const std::string& fontFile, float size);
    // True when the font file was opened by FreeType.
    bool hasFace(const std::string& fontFile);

    ~FontMetrics();

private:
    FontMetrics();
    struct Impl;
    Impl* impl_;
};

} // namespace engine
