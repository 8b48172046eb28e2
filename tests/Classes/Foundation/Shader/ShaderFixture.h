#pragma once
// The headless scene on the packaged assets, with a fresh shader manager and
// program cache per test.

#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "engine/render/ProgramCache.h"
#include "support/SceneFixture.h"

namespace shadertest {

class ShaderFixture : public enginetest::SceneFixture {
protected:
    ShaderFixture() : SceneFixture({QM_ASSETS_DIR}) {}
    explicit ShaderFixture(std::vector<std::string> searchPaths) : SceneFixture(std::move(searchPaths)) {}

    static engine::Program* program(VornShaderManager::Shader shader) {
        return VornShaderManager::getInstance()->getProgram(shader);
    }
};

} // namespace shadertest
