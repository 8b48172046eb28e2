// The cost of the director's frame: an empty frame, and a frame of 1,000
// nodes that each run an action (a back-and-forth move, for ever) and a
// scheduled per-frame update.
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
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <chrono>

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

void populate(Scene* scene, int count) {
    for (int i = 0; i < count; ++i) {
        UpdatingNode* node = UpdatingNode::create();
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

void FrameOfNodesWithActionAndUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene* scene = freshDirectorWithScene();
    const double empty = nanosecondsPerFrame(20000);
    populate(scene, count);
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

BENCHMARK(EmptyFrame);
BENCHMARK(FrameOfNodesWithActionAndUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
