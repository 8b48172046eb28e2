/*
 * Lets input tests compare the exact order of listener calls as one list of strings. The injector
 * turns taps and drags into events for the dispatcher, which calls the listeners that the helpers
 * build and register. Their callbacks capture the fixture and append to its log, so they must be
 * unregistered before it goes.
 */
#pragma once
// A running scene, the director's dispatcher, an injector and a call log:
// listeners made here write "<name> <phase>" into `calls`.

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchInjector.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include "engine/app/DirectorFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace enginetest {

class InputFixture : public DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        dispatcher = director->getEventDispatcher();
        // A director without a dispatcher gets one owned by the fixture, so tests can use the
        // pointer in both cases.
        if (!dispatcher) {
            own = std::make_unique<engine::EventDispatcher>(director);
            dispatcher = own.get();
        }
        touch = std::make_unique<engine::TouchInjector>(*dispatcher);
        scene = startScene();
    }
    void TearDown() override {
        // Undoes SetUp with one exception: a dispatcher owned here goes last, so it still exists
        // while the base class tears down.
        dispatcher->removeAllEventListeners();
        touch.reset();
        DirectorFixture::TearDown();
        own.reset();
    }

    // A listener that logs every phase; began claims when `claims`.
    engine::EventListenerTouchOneByOne* logger(const std::string& name, bool claims, bool swallows = false) {
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // Name and claims are captured by value because the callbacks outlive this call.
        l->onTouchBegan = [this, name, claims](engine::Touch*, engine::Event*) {
            calls.push_back(name + " began");
            return claims;
        };
        l->onTouchMoved = [this, name](engine::Touch*, engine::Event*) { calls.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](engine::Touch*, engine::Event*) { calls.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) { calls.push_back(name + " cancelled"); };
        return l;
    }
    engine::EventListenerTouchOneByOne* fixedLogger(const std::string& name, int priority, bool claims,
                                                    bool swallows = false) {
        auto* l = logger(name, claims, swallows);
        dispatcher->addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    // The 100 x 100 size puts the centre at (50, 50) in the node's own space. Among siblings a
    // higher z hears touches earlier.
    engine::Node* child(engine::Node* parent, const std::string& name, int z = 0) {
        engine::Node* node = engine::Node::create();
        node->setName(name);
        node->setContentSize(engine::Size(100, 100));
        parent->addChild(node, z);
        return node;
    }
    engine::EventListenerTouchOneByOne* nodeLogger(engine::Node* node, bool claims, bool swallows = false) {
        // The name is copied now, so renaming the node later does not change its log entries.
        auto* l = logger(node->getName(), claims, swallows);
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    engine::EventDispatcher* dispatcher = nullptr;
    std::unique_ptr<engine::EventDispatcher> own;
    std::unique_ptr<engine::TouchInjector> touch;
    engine::Scene* scene = nullptr;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

} // namespace enginetest
