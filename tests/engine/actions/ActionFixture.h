#pragma once
// A director with a running scene that nodes under test are added to. The
// scene starts before any node is made: starting it runs a frame, and a frame
// drains the autorelease pool.

#include "engine/scene/Scene.h"

#include "engine/app/DirectorFixture.h"

namespace enginetest {

class ActionFixture : public DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        scene = startScene();
    }

    engine::Scene* scene = nullptr;
};

} // namespace enginetest
