// The cost of the director's frame: an empty frame, and a frame of 1,000 or
// 10,000 nodes that each run an action (a back-and-forth move, for ever) and
// a scheduled per-frame update; then the same with sprites drawn into the
// recording renderer (their vertex lists built and kept every frame); and
// tearing down a scene of such nodes (every update and action removed).
//
//   bench_engine_frame [--benchmark_filter=...]
// Counters of the loaded frame: ns_per_node (the whole frame's time divided
// by the nodes) and ratio_to_empty_frame (the loaded frame over an empty one
// timed in the same run).

#include "engine/app/Director.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/app/actions/RepeatForever.h"
#include "engine/app/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <type_traits>

namespace {

using namespace engine;

class UpdatingNode : public Node {
public:
    static UpdatingNode* create() { return makeAutoreleased<UpdatingNode>(); }
    void update(float dt) override { age += dt; }
    float age = 0.0f;
};

Scene* freshDirectorWithScene() {
    Director::resetInstance();
    AutoreleasePool::instance().drain();
    Director* director = Director::getInstance();
    director->setClock(Director::Clock::Fixed);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop();
    return scene;
}

class UpdatingSprite : public Sprite {
public:
    static UpdatingSprite* create(Texture2D* texture) {
        return makeAutoreleased<UpdatingSprite>(&UpdatingSprite::initWithTexture, texture, Rect(0, 0, 16, 16), false);
    }
    void update(float dt) override { age += dt; }
    float age = 0.0f;
};

template <class T>
void populate(Scene* scene, int count, Texture2D* texture = nullptr) {
    for (int i = 0; i < count; ++i) {
        T* node;
        if constexpr (std::is_same_v<T, UpdatingSprite>) {
            node = T::create(texture);
        } else {
            node = T::create();
        }
        node->setPosition(static_cast<float>(i % 64) * 20.0f, static_cast<float>(i / 64) * 20.0f);
        scene->addChild(node);
        node->scheduleUpdate();
        node->runAction(
            RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}))));
    }
}

double nanosecondsPerFrame(unsigned frames) {
    Director* director = Director::getInstance();
    auto start = std::chrono::steady_clock::now();
    for (unsigned i = 0; i < frames; ++i) director->mainLoop();
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

void EmptyFrame(benchmark::State& state) {
    freshDirectorWithScene();
    Director* director = Director::getInstance();
    for (auto _ : state) director->mainLoop();
    Director::resetInstance();
}

template <class T>
void measureFrame(benchmark::State& state, Renderer* renderer) {
    const int count = static_cast<int>(state.range(0));
    Scene* scene = freshDirectorWithScene();
    Director::getInstance()->setRenderer(renderer);
    const double empty = nanosecondsPerFrame(20000);
    RefPtr<Texture2D> texture = RefPtr<Texture2D>::adopt(new Texture2D());
    texture->initEmpty("pic/atlas.png", 256, 256, Texture2D::PixelFormat::RGBA8888);
    populate<T>(scene, count, texture.get());
    Director* director = Director::getInstance();
    director->mainLoop();

    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) director->mainLoop();
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    const double frame = spent.count() / static_cast<double>(state.iterations());

    state.counters["ns_per_node"] = frame / count;
    state.counters["empty_frame_ns"] = empty;
    state.counters["ratio_to_empty_frame"] = frame / empty;
    Director::resetInstance();
}

void FrameOfNodesWithActionAndUpdate(benchmark::State& state) { measureFrame<UpdatingNode>(state, nullptr); }

void FrameOfSpritesDrawnIntoTheRecordingRenderer(benchmark::State& state) {
    HeadlessRenderer renderer;
    measureFrame<UpdatingSprite>(state, &renderer);
}

// The director let go with its scene: every node unschedules its update and
// removes its action. Timed by hand, around the teardown only.
void TearDownASceneOfNodes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double spent = 0.0;
    for (auto _ : state) {
        Scene* scene = freshDirectorWithScene();
        populate<UpdatingNode>(scene, count);
        Director::getInstance()->mainLoop();
        auto start = std::chrono::steady_clock::now();
        Director::resetInstance();
        AutoreleasePool::instance().drain();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        spent += took.count();
    }
    state.counters["ns_per_node"] = spent * 1e9 / static_cast<double>(state.iterations()) / count;
}

BENCHMARK(EmptyFrame);
BENCHMARK(FrameOfNodesWithActionAndUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfSpritesDrawnIntoTheRecordingRenderer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TearDownASceneOfNodes)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
