#pragma once
// The engine drawing for real: a surfaceless EGL context, the GPU renderer on
// an off-screen frame whose design area is the whole frame, a fresh director
// running an empty scene, and search paths on the given folders. A test is
// skipped (and says why) only when EGL cannot start a GLES 3 context here.

#include "support/ProcessState.h"

#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/EglContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace enginetest {

class GLFixture : public ::testing::Test {
protected:
    explicit GLFixture(std::vector<std::string> searchPaths, engine::Size frame = engine::Size(160, 120))
        : searchPaths_(std::move(searchPaths)), frame_(frame) {}

    void SetUp() override {
        resetAll();
        std::string error;
        context = engine::EglContext::create(error);
        if (!context) GTEST_SKIP() << "EGL can not start an OpenGL ES 3 context here: " << error;
        gl = engine::GLRenderer::create(engine::GLRenderer::Screen::Offscreen, frame_, error);
        ASSERT_TRUE(gl) << error;
        gl->setScreenLayout(frame_, engine::Rect(engine::Vec2(), frame_), frame_);
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        director = engine::Director::getInstance();
        director->setRenderer(gl.get());
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }
    void TearDown() override {
        resetAll();
        gl.reset();
        context.reset();
    }

    // Draws one frame and reads the whole frame back.
    engine::Image frame() {
        director->mainLoop();
        engine::Image image;
        EXPECT_TRUE(gl->readPixels(0, image));
        return image;
    }
    // A pixel as 0xRRGGBBAA, y up from the bottom as design points go.
    static uint32_t at(const engine::Image& image, int x, int y) { return image.pixel(x, image.height - 1 - y); }
    // A picture of one colour per region, made in code.
    static engine::Texture2D* picture(int w, int h, uint32_t (*colourAt)(int x, int yFromTop)) {
        engine::Image image;
        image.width = w;
        image.height = h;
        image.rgba.resize(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t c = colourAt(x, y);
                uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
                p[0] = static_cast<uint8_t>(c >> 24);
                p[1] = static_cast<uint8_t>(c >> 16);
                p[2] = static_cast<uint8_t>(c >> 8);
                p[3] = static_cast<uint8_t>(c);
            }
        }
        auto* texture = new engine::Texture2D();
        texture->initWithImage(image);
        texture->autorelease();
        return texture;
    }

    std::unique_ptr<engine::EglContext> context;
    std::unique_ptr<engine::GLRenderer> gl;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;

private:
    // The GPU renderer must still stand while the singletons let their
    // textures and programs go, so it is dropped after them.
    static void resetAll() { resetProcessState(); }

    std::vector<std::string> searchPaths_;
    engine::Size frame_;
};

// Channels of two pixels differ by at most `tolerance` each.
inline ::testing::AssertionResult near(uint32_t got, uint32_t want, int tolerance = 8) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X is not 0x%08X", got, want);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace enginetest
