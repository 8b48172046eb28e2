#pragma once
// The game's own shader programs, built once from "shader/" and handed out to
// any node that should draw grey, flash a colour or blur:
//
//   auto* shaders = VornShaderManager::getInstance();
//   unit->setProgram(shaders->getProgram(VornShaderManager::Shader::Grey));
//   unit->setProgram(shaders->getProgram(VornShaderManager::Shader::Default)); // back to normal
//
//   hero->setProgram(shaders->getProgram(VornShaderManager::Shader::MixColor));
//   hero->getProgramState()->setUniformVec4("mixColor", 1, 1, 1, 0.5f);
//
// Every getter answers a usable program. A shader file that is missing or
// empty is logged and its program is the engine's standard one in its place,
// so the node draws plainly instead of not at all; preLoad() then answers
// false.
//
// Main thread only.

#include "engine/base/Ref.h"
#include "engine/render/Program.h"

#include <array>
#include <cstddef>

class VornShaderManager : public engine::Ref {
public:
    enum class Shader {
        Grey, // "shader/grey.fsh"
        MixColor, // "shader/mixColor.fsh", vec4 "mixColor"
        BlurWhite, // "shader/blurWhite.fsh", floats "blurRadius" and "sampleNum"
        BlurH, // "shader/blurH.vsh" + "shader/blurHV.fsh", float "distance"
        BlurV, // "shader/blurV.vsh" + "shader/blurHV.fsh", float "distance"
        BlurH2, // "shader/blurH2.fsh"
        BlurV2, // "shader/blurV2.fsh"
        DownSample, // "shader/downSample.vsh" + "shader/downSample.fsh", vec2 "texelSize"
        Default, // the engine's standard program without matrix, from its program cache
        Test, // "shader/test.fsh"
    };
    static constexpr size_t kShaderCount = 10;

    // Created and initialised on first use.
    static VornShaderManager* getInstance();
    // Drops the instance; the next getInstance builds the programs again. For
    // tests.
    static void resetInstance();

    // Runs preLoad; true.
    virtual bool init();
    // Builds every program again and holds the new ones (nodes that already
    // draw with an older one keep it). False when a shader file could not be
    // read; that program is then the standard one.
    bool preLoad();

    engine::Program* getProgram(Shader shader) const;

private:
    VornShaderManager() = default;

    std::array<engine::RefPtr<engine::Program>, kShaderCount> programs_;
};
