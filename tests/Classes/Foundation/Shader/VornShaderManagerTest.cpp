/*
 * Checks that each shader id of the manager yields a program built from the expected sources and
 * with the uniforms that callers set. One table lists the expectations, and the tests walk it
 * after a normal start, after a second preload and with one shader file left out. Source texts are
 * compared with what the file utilities return, so both sides go through the same search paths.
 */
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "ShaderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/ProgramState.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Shader = VornShaderManager::Shader;
using engine::UniformType;

// One row of expectations for a shader id. The uniforms listed are those set from C++ and not all
// that the shader declares; u_texture, for example, is checked separately for every row.
struct ProgramCase {
    Shader shader;
    std::string vertexFile; // "" for the engine's standard vertex shader
    std::string fragmentFile;
    std::map<std::string, UniformType> uniformsTheCodeSets;
};

// BlurH and BlurV share one fragment file and differ in their vertex file alone, so both sources
// have to be compared to tell them apart. A new shader id needs a row here to be covered by the
// tests below.
const std::vector<ProgramCase> kPrograms = {
    {Shader::Grey, "", "shader/grey.fsh", {}},
    {Shader::MixColor, "", "shader/mixColor.fsh", {{"mixColor", UniformType::Vec4}}},
    {Shader::BlurWhite,
     "",
     "shader/blurWhite.fsh",
     {{"blurRadius", UniformType::Float}, {"sampleNum", UniformType::Float}}},
    {Shader::BlurH, "shader/blurH.vsh", "shader/blurHV.fsh", {{"distance", UniformType::Float}}},
    {Shader::BlurV, "shader/blurV.vsh", "shader/blurHV.fsh", {{"distance", UniformType::Float}}},
    {Shader::BlurH2, "", "shader/blurH2.fsh", {}},
    {Shader::BlurV2, "", "shader/blurV2.fsh", {}},
    {Shader::DownSample, "shader/downSample.vsh", "shader/downSample.fsh", {{"texelSize", UniformType::Vec2}}},
    {Shader::Test, "", "shader/test.fsh", {}},
};

std::string fileText(const std::string& relative) {
    return engine::FileUtils::getInstance()->getStringFromFile(relative);
}

class ShaderManager : public shadertest::ShaderFixture {};

TEST_F(ShaderManager, EveryProgramIsBuiltFromItsFilesAndDeclaresTheUniformsTheCodeSets) {
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(c.fragmentFile);
        engine::Program* p = program(c.shader);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getFragmentSource(), fileText(c.fragmentFile));
        EXPECT_EQ(p->getVertexSource(),
                  c.vertexFile.empty() ? engine::ProgramCache::standardVertexSource() : fileText(c.vertexFile));
        // Name and type both matter: a uniform that was renamed or retyped in the shader would no
        // longer match the setter that the code calls.
        for (const auto& [name, type] : c.uniformsTheCodeSets) {
            const engine::UniformInfo* uniform = p->findUniform(name);
            ASSERT_NE(uniform, nullptr) << name;
            EXPECT_EQ(uniform->type, type) << name;
        }
        EXPECT_NE(p->findUniform("u_texture"), nullptr);
    }
}

TEST_F(ShaderManager, DefaultIsTheEnginesStandardProgramWithoutMatrix) {
    EXPECT_EQ(program(Shader::Default),
              engine::ProgramCache::getInstance()->getProgram(engine::ProgramCache::kPositionTextureColorNoMVP));
}

// A second preload replaces the manager's programs while a sprite still draws with an old one. The
// sprite must keep its program and still accept uniforms, and the new programs must accept theirs.
TEST_F(ShaderManager, PreloadingAgainHoldsFreshProgramsAndLeavesTheOldOnesUsable) {
    engine::Sprite* flashing = engine::Sprite::create("pic/ui/toast.png");
    flashing->setProgram(program(Shader::MixColor));
    engine::Program* before = program(Shader::MixColor);

    EXPECT_TRUE(VornShaderManager::getInstance()->preLoad());

    EXPECT_NE(program(Shader::MixColor), before);
    EXPECT_EQ(flashing->getProgram(), before);
    EXPECT_TRUE(flashing->getProgramState()->setUniformVec4("mixColor", 1, 1, 1, 0.5f));
    for (const ProgramCase& c : kPrograms) {
        engine::RefPtr<engine::ProgramState> state(engine::ProgramState::create(program(c.shader)));
        for (const auto& [name, type] : c.uniformsTheCodeSets) {
            // The setter follows the type in the table. The last branch takes whatever is neither
            // Vec4 nor Vec2, which holds while Float is the only other type there; a new type
            // needs its own branch.
            const bool set = type == UniformType::Vec4 ? state->setUniformVec4(name, 0, 0, 0, 0)
                : type == UniformType::Vec2            ? state->setUniformVec2(name, engine::Vec2(1, 1))
                                                       : state->setUniformFloat(name, 1.0f);
            EXPECT_TRUE(set) << c.fragmentFile << " " << name;
        }
    }
}

// A shader folder that lacks one file: that effect falls back to plain drawing.
class ShaderManagerWithAMissingFile : public shadertest::ShaderFixture {
protected:
    // The folder is built while the base class's argument is evaluated, so it is there before the
    // fixture gets its search path. That is also why makeFolder and folder are static: no member
    // exists yet at that point.
    ShaderManagerWithAMissingFile() : ShaderFixture({makeFolder()}) {}
    ~ShaderManagerWithAMissingFile() override { std::filesystem::remove_all(folder()); }

    // The process id keeps test runs that go on at the same time from sharing, or deleting, each
    // other's folder.
    static std::filesystem::path folder() {
        return std::filesystem::temp_directory_path() / ("qm_shader_missing_" + std::to_string(::getpid()));
    }
    static std::string makeFolder() {
        // An earlier process with the same id may have left its folder behind, and copy_file fails
        // on a file that already exists.
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder() / "shader");
        for (const auto& entry : std::filesystem::directory_iterator(std::string(QM_ASSETS_DIR) + "/shader")) {
            if (entry.path().filename() != "mixColor.fsh") {
                std::filesystem::copy_file(entry.path(), folder() / "shader" / entry.path().filename());
            }
        }
        return folder().string() + "/";
    }
};

TEST_F(ShaderManagerWithAMissingFile, TheMissingProgramIsTheStandardOneAndPreloadSaysSo) {
    engine::LogCapture log;
    EXPECT_FALSE(VornShaderManager::getInstance()->preLoad());
    EXPECT_TRUE(log.contains("shader/mixColor.fsh"));
    // The fallback is the very same program object as the default one, not a copy of it.
    EXPECT_EQ(program(Shader::MixColor), program(Shader::Default));
    for (const ProgramCase& c : kPrograms) {
        ASSERT_NE(program(c.shader), nullptr);
        // One absent file must not affect the others: each remaining effect still has its own
        // source, read from the reduced folder.
        if (c.shader != Shader::MixColor) {
            EXPECT_EQ(program(c.shader)->getFragmentSource(), fileText(c.fragmentFile));
        }
    }
}

} // namespace
