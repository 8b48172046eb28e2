/*
 * Keeps shader programs by key and supplies the standard shader sources. The constructor fills in
 * the two standard programs, so they can be looked up as soon as getInstance has created the
 * cache. The source texts are built once on first use and live outside the instance, so
 * resetInstance drops the programs but not the texts.
 */
#include "engine/render/ProgramCache.h"

#include "engine/base/Log.h"
#include "engine/base/SingletonRegistry.h"

#include <memory>

namespace engine {
namespace {

// A function's static is built on the first call, so the cache does not depend on the
// initialisation order of static objects elsewhere.
std::unique_ptr<ProgramCache>& instance() {
    static std::unique_ptr<ProgramCache> cache;
    return cache;
}

} // namespace

namespace {

// The standard vertex shader; with the matrix, positions are transformed by u_MVPMatrix.
std::string vertexSource(bool withMatrix) {
    std::string src = "attribute vec4 a_position;\n"
                      "attribute vec2 a_texCoord;\n"
                      "attribute vec4 a_color;\n";
    if (withMatrix) src += "uniform mat4 u_MVPMatrix;\n";
    src += "varying vec4 v_fragmentColor;\n"
           "varying vec2 v_texCoord;\n"
           "void main() {\n";
    // Without the matrix the positions pass through untouched, so the vertices must already be in
    // clip space.
    src += withMatrix ? "    gl_Position = u_MVPMatrix * a_position;\n" : "    gl_Position = a_position;\n";
    src += "    v_fragmentColor = a_color;\n"
           "    v_texCoord = a_texCoord;\n"
           "}\n";
    return src;
}

} // namespace

const std::string& ProgramCache::standardVertexSource() {
    static const std::string src = vertexSource(false);
    return src;
}

const std::string& ProgramCache::standardVertexSourceWithMatrix() {
    static const std::string src = vertexSource(true);
    return src;
}

const std::string& ProgramCache::standardFragmentSource() {
    static const std::string src = R"(varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";
    return src;
}

ProgramCache::ProgramCache() { reloadDefaultPrograms(); }

ProgramCache* ProgramCache::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new ProgramCache());
    return p.get();
}

void ProgramCache::resetInstance() { instance().reset(); }

Program* ProgramCache::getProgram(const std::string& key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
}

void ProgramCache::addProgram(Program* program, const std::string& key) {
    if (!program) {
        logError("program cache: null program for \"%s\"", key.c_str());
        return;
    }
    // A program already under this key is replaced, and the map drops its reference to it.
    programs_[key] = program;
}

void ProgramCache::reloadDefaultPrograms() {
    // New objects take over the two keys, while programs added under other keys stay; a pointer
    // fetched earlier with getProgram does not follow the change.
    programs_[kPositionTextureColor] =
        Program::createWithSources(standardVertexSourceWithMatrix(), standardFragmentSource(), kPositionTextureColor);
    programs_[kPositionTextureColorNoMVP] =
        Program::createWithSources(standardVertexSource(), standardFragmentSource(), kPositionTextureColorNoMVP);
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::ProgramCache", engine::ResetRank::kRender,
                                                        &engine::ProgramCache::resetInstance};
