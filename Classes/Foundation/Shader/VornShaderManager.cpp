/*
 * Fills a fixed table of shader programs in one pass and serves them by enum value. The first
 * getInstance() creates the manager and runs init(), which calls preLoad(); from then on
 * getProgram() is a plain array read that builds nothing. A shader that fails to build gets the
 * standard program in its slot, so callers can pass the result on without a check for the enum's
 * own values. After resetInstance() the next getInstance() goes through the whole build again.
 */
#include "Classes/Foundation/Shader/VornShaderManager.h"

#include "engine/base/Log.h"
#include "engine/render/ProgramCache.h"
#include "Classes/Data/QMSingletons.h"

#include <utility>

namespace {

// Where each program's stages come from; an empty vertex file means the
// engine's standard vertex shader without matrix.
struct ShaderFiles {
    VornShaderManager::Shader shader;
    const char* vertex;
    const char* fragment;
};

// Each enum value needs a row here, except Default, which preLoad() fills from the program cache.
// A value without a row would leave its slot null. Nine rows plus Default make up kShaderCount,
// 10.
constexpr ShaderFiles kFiles[] = {
    {VornShaderManager::Shader::Grey, "", "shader/grey.fsh"},
    {VornShaderManager::Shader::MixColor, "", "shader/mixColor.fsh"},
    {VornShaderManager::Shader::BlurWhite, "", "shader/blurWhite.fsh"},
    {VornShaderManager::Shader::BlurH, "shader/blurH.vsh", "shader/blurHV.fsh"},
    {VornShaderManager::Shader::BlurV, "shader/blurV.vsh", "shader/blurHV.fsh"},
    {VornShaderManager::Shader::BlurH2, "", "shader/blurH2.fsh"},
    {VornShaderManager::Shader::BlurV2, "", "shader/blurV2.fsh"},
    {VornShaderManager::Shader::DownSample, "shader/downSample.vsh", "shader/downSample.fsh"},
    {VornShaderManager::Shader::Test, "", "shader/test.fsh"},
};

engine::RefPtr<VornShaderManager>& instance() {
    static engine::RefPtr<VornShaderManager> manager;
    return manager;
}

size_t slot(VornShaderManager::Shader shader) { return static_cast<size_t>(shader); }

engine::Program* standardProgram() {
    return engine::ProgramCache::getInstance()->getProgram(engine::ProgramCache::kPositionTextureColorNoMVP);
}

} // namespace

VornShaderManager* VornShaderManager::getInstance() {
    auto& manager = instance();
    if (!manager) {
        manager = engine::RefPtr<VornShaderManager>::adopt(new VornShaderManager());
        manager->init();
    }
    return manager.get();
}

void VornShaderManager::resetInstance() { instance() = nullptr; }

bool VornShaderManager::init() {
    preLoad();
    return true;
}

bool VornShaderManager::preLoad() {
    bool complete = true;
    programs_[slot(Shader::Default)] = standardProgram();
    for (const ShaderFiles& files : kFiles) {
        const std::string vertex = files.vertex;
        engine::Program* program = vertex.empty() ? engine::Program::createWithStandardVertex(files.fragment)
                                                  : engine::Program::createWithFiles(vertex, files.fragment);
        // A failed build doesn't end the loop: the remaining files are still tried, and only the
        // return value remembers the failure.
        if (!program) {
            engine::logError("shaders: \"%s\" could not be built; that effect draws plainly", files.fragment);
            program = standardProgram();
            complete = false;
        }
        programs_[slot(files.shader)] = program;
    }
    return complete;
}

engine::Program* VornShaderManager::getProgram(Shader shader) const {
    const size_t i = slot(shader);
    // The cast to size_t turns a negative enum value into a huge index, so this single comparison
    // catches values off both ends.
    return i < programs_.size() ? programs_[i].get() : nullptr;
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"VornShaderManager", QMSingletons::kFoundation,
                                                     &VornShaderManager::resetInstance};
