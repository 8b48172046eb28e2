#include "engine/render/ProgramCache.h"

#include "engine/base/Log.h"

#include <memory>

namespace engine {
namespace {

std::unique_ptr<ProgramCache>& instance() {
    static std::unique_ptr<ProgramCache> cache;
    return cache;
}

} // namespace

const std::string& ProgramCache::standardVertexSource() {
    static const std::string src = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
    return src;
}

const std::string& ProgramCache::standardVertexSourceWithMatrix() {
    static const std::string src = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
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

void ProgramCache::reset() { instance().reset(); }

Program* ProgramCache::getProgram(const std::string& key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
}

void ProgramCache::addProgram(Program* program, const std::string& key) {
    if (!program) {
        logError("program cache: null program for \"%s\"", key.c_str());
        return;
    }
    programs_[key] = program;
}

void ProgramCache::reloadDefaultPrograms() {
    programs_[kPositionTextureColor] =
        Program::createWithSources(standardVertexSourceWithMatrix(), standardFragmentSource(), kPositionTextureColor);
    programs_[kPositionTextureColorNoMVP] =
        Program::createWithSources(standardVertexSource(), standardFragmentSource(), kPositionTextureColorNoMVP);
}

} // namespace engine
