// A frame of 1,000 sprites cut from four atlases, drawn by the recording
// renderer and by the GLES renderer on this machine's GL (llvmpipe here), in
// one run.
//
//   bench_render_frame [--benchmark_filter=...]
// Arguments: 1 when each atlas's sprites are drawn one after another (under
// one parent per atlas), 0 when the atlases alternate sprite by sprite.
// Counters: draw_calls per GL frame (batching joins consecutive sprites of one
// atlas, so grouped sprites cost about one call per atlas), recording_us and
// gl_us per frame (the GL frame waits for the GPU to finish), gl_to_recording.

#include "engine/app/Director.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/render/EglContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace engine;

constexpr int kSprites = 1000;
constexpr int kAtlases = 4;

RefPtr<Texture2D> atlas(int index) {
    Image image;
    image.width = 256;
    image.height = 256;
    image.rgba.resize(256u * 256u * 4u);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = static_cast<uint8_t>(60 * index);
        image.rgba[i + 1] = static_cast<uint8_t>(i / 1024);
        image.rgba[i + 2] = 200;
        image.rgba[i + 3] = 255;
    }
    RefPtr<Texture2D> t = RefPtr<Texture2D>::adopt(new Texture2D());
    t->initWithImage(image);
    return t;
}

Scene* spriteScene(bool grouped) {
    Scene* scene = Scene::create();
    std::vector<RefPtr<Texture2D>> atlases;
    Node* parents[kAtlases];
    for (int a = 0; a < kAtlases; ++a) {
        atlases.push_back(atlas(a));
        parents[a] = Node::create();
        scene->addChild(parents[a]);
    }
    for (int i = 0; i < kSprites; ++i) {
        const int a = i % kAtlases;
        const float cell = static_cast<float>((i / kAtlases) % 16) * 16;
        Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(atlases[a].get(), Rect(cell, cell, 16, 16)));
        s->setPosition(static_cast<float>(i % 50) * 25 + 10, static_cast<float>(i / 50) * 34 + 10);
        s->setRotation(static_cast<float>(i % 7) * 10);
        (grouped ? parents[a] : static_cast<Node*>(scene))->addChild(s);
    }
    return scene;
}

double microsecondsPerFrame(int frames, GLRenderer* gl) {
    Director* director = Director::getInstance();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        director->mainLoop();
        if (gl) gl->finish();
    }
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

void fresh(Renderer* renderer, bool grouped) {
    SingletonRegistry::resetAll();
    Director* director = Director::getInstance();
    director->setClock(Director::Clock::Fixed);
    director->setRenderer(renderer);
    director->runWithScene(spriteScene(grouped));
    director->mainLoop();
}

void SpritesOfFewAtlases(benchmark::State& state) {
    const bool grouped = state.range(0) != 0;
    std::string error;
    auto context = EglContext::create(error);
    if (!context) {
        state.SkipWithError(("EGL can not start: " + error).c_str());
        return;
    }
    auto gl = GLRenderer::create(GLRenderer::Screen::Offscreen, Size(1280, 720), error);
    if (!gl) {
        state.SkipWithError(error.c_str());
        return;
    }
    HeadlessRenderer recording;
    fresh(&recording, grouped);
    const double recordingUs = microsecondsPerFrame(200, nullptr);

    fresh(gl.get(), grouped);
    double glUs = 0;
    for (auto _ : state) glUs = microsecondsPerFrame(20, gl.get());
    state.counters["draw_calls"] = gl->lastFrameDrawCalls();
    state.counters["recording_us"] = recordingUs;
    state.counters["gl_us"] = glUs;
    state.counters["gl_to_recording"] = glUs / recordingUs;
    SingletonRegistry::resetAll();
}

BENCHMARK(SpritesOfFewAtlases)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
