// Pictures: sizes bounded from the header, pixels decoded only when asked for,
// with the alpha premultiplied.

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"

#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The first bytes of a PNG: the signature and an IHDR chunk with the given size.
std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height) {
    // The chunk length 13 covers what follows the type: four bytes each for width and height, then
    // the five bytes of format fields.
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height}) {
        // PNG stores integers with the high byte first, so 8193 is written as 0, 0, 32, 1.
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
    }
    for (uint8_t v : {8, 6, 0, 0, 0}) b.push_back(v); // 8 bits, RGBA
    for (int i = 0; i < 4; ++i) b.push_back(0); // CRC (not checked for the size)
    return b;
}

TEST(Texture, AHeaderWithAHugeSideIsRefusedBeforeAnythingIsAllocated) {
    struct Case {
        uint32_t width, height;
        bool accepted;
    };
    // The limit is 8192 inclusive and applies to each side, not to the area: 4 x 100000 has far
    // fewer pixels than 8192 x 8192 and is still refused.
    const Case cases[] = {{64, 32, true}, {8192, 8192, true}, {8193, 4, false}, {4, 100000, false}};
    for (const Case& c : cases) {
        engine::LogCapture log;
        engine::RefPtr<engine::Texture2D> t = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
        const std::vector<uint8_t> bytes = pngHeader(c.width, c.height);
        EXPECT_EQ(t->initWithEncodedData("huge.png", bytes.data(), bytes.size()), c.accepted)
            << c.width << "x" << c.height;
        if (!c.accepted) {
            EXPECT_TRUE(log.contains("is refused")) << c.width << "x" << c.height;
        } else {
            EXPECT_EQ(t->getPixelsWide(), static_cast<int>(c.width));
            // Only a header: decoding fails, once, and the texture draws nothing.
            EXPECT_EQ(t->pixels(), nullptr);
            EXPECT_EQ(t->pixels(), nullptr);
            // Counted after both calls: a count of 2 would mean the failed decode was tried again.
            EXPECT_EQ(log.count("does not decode"), 1u);
        }
    }
}

TEST(Texture, PixelsDecodeOnDemandWithPremultipliedAlpha) {
    // The search path set next belongs to a shared instance, so state is reset here and again at
    // the end.
    enginetest::resetProcessState();
    engine::FileUtils::getInstance()->setSearchPaths({QM_TESTS_DIR "/engine/pictures/fixtures"});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::FileUtils::getInstance()->getContents("pic/small.png", bytes));
    engine::RefPtr<engine::Texture2D> t = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
    ASSERT_TRUE(t->initWithEncodedData("pic/small.png", bytes.data(), bytes.size()));
    // This has to come before pixels(), which triggers the decoding; getImage() only shows what is
    // already there.
    EXPECT_TRUE(t->getImage().empty()) << "nothing decoded at load";
    const engine::Image* pixels = t->pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, t->getPixelsWide());
    EXPECT_EQ(pixels->height, t->getPixelsHigh());
    for (size_t i = 0; i < pixels->rgba.size(); i += 4) {
        // Premultiplied colour can't exceed its alpha: red 200 at alpha 128 is stored as about
        // 100. A straight-alpha pixel such as 200 over 128 would fail here.
        for (size_t k = 0; k < 3; ++k) ASSERT_LE(pixels->rgba[i + k], pixels->rgba[i + 3]) << "premultiplied";
    }
    enginetest::resetProcessState();
}

} // namespace
