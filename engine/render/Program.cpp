/*
 * Builds shader programs from source text and collects the uniforms that text declares, without
 * compiling anything. The factories taking files read them first and then go through
 * createWithSources, where init stores both sources and runs parseUniforms on each. The parser
 * strips comments, cuts the text at semicolons and reads each statement word by word. A successful
 * factory hands back an autoreleased program, so a caller that wants to keep it must retain it.
 */
#include "engine/render/Program.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GpuResources.h"
#include "engine/render/ProgramCache.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

// A type word missing from the table, such as ivec2, becomes Unknown, so its uniform is still
// listed by name.
UniformType typeOf(const std::string& word) {
    static const std::map<std::string, UniformType> types = {
        {"float", UniformType::Float}, {"vec2", UniformType::Vec2}, {"vec3", UniformType::Vec3},
        {"vec4", UniformType::Vec4},   {"int", UniformType::Int},   {"bool", UniformType::Bool},
        {"mat3", UniformType::Mat3},   {"mat4", UniformType::Mat4}, {"sampler2D", UniformType::Sampler2D},
    };
    auto it = types.find(word);
    return it == types.end() ? UniformType::Unknown : it->second;
}

// Drops // and /* */ comments so commented-out declarations do not count.
std::string stripComments(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            // The skipping loop stops on the newline, which the outer ++i then passes, so it is
            // put back here to keep the lines apart.
            out += '\n';
        } else if (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            size_t end = src.find("*/", i + 2);
            // Leaves i on the closing slash for ++i to pass; a comment that is never closed ends
            // the loop. The space added below keeps the words on either side from joining.
            i = end == std::string::npos ? src.size() : end + 1;
            out += ' ';
        } else {
            out += src[i];
        }
    }
    return out;
}

bool readText(const std::string& file, std::string& out) {
    std::vector<std::uint8_t> bytes;
    if (!FileUtils::getInstance()->getContents(file, bytes)) {
        logError("program: can not read shader \"%s\"", file.c_str());
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

Program::~Program() { GpuResources::programDestroyed(this); }

std::map<std::string, UniformInfo> Program::parseUniforms(const std::string& source) {
    std::map<std::string, UniformInfo> found;
    std::string text = stripComments(source);
    // Statements end at ';'; a declaration may list several names.
    std::stringstream statements(text);
    std::string statement;
    while (std::getline(statements, statement, ';')) {
        std::stringstream words(statement);
        std::string word;
        if (!(words >> word) || word != "uniform") continue;
        std::string type;
        words >> type;
        // A precision word takes the place of the type, so the next word is read: highp vec2
        // u_size yields vec2.
        if (type == "lowp" || type == "mediump" || type == "highp") words >> type;
        std::string rest, part;
        std::getline(words, rest);
        std::stringstream names(rest);
        while (std::getline(names, part, ',')) {
            size_t b = part.find_first_not_of(" \t\r\n");
            if (b == std::string::npos) continue;
            size_t e = b;
            while (e < part.size() && (std::isalnum(static_cast<unsigned char>(part[e])) || part[e] == '_')) ++e;
            UniformInfo info;
            info.name = part.substr(b, e - b);
            info.type = typeOf(type);
            size_t bracket = part.find('[', e);
            // For u_offsets[8] atoi starts after the bracket and stops at the closing one, giving
            // 8; without a bracket arraySize stays 1.
            if (bracket != std::string::npos) info.arraySize = std::atoi(part.c_str() + bracket + 1);
            if (!info.name.empty()) found.emplace(info.name, info);
        }
    }
    return found;
}

Program* Program::createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                    const std::string& name) {
    auto* p = new Program();
    // The object is deleted by hand here because autorelease has not been called on it yet.
    if (!p->init(vertexSource, fragmentSource, name)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

Program* Program::createWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    std::string vertex, fragment;
    if (!readText(vertexFile, vertex) || !readText(fragmentFile, fragment)) return nullptr;
    return createWithSources(vertex, fragment, vertexFile + "+" + fragmentFile);
}

Program* Program::createWithStandardVertex(const std::string& fragmentFile, bool withMatrix) {
    std::string fragment;
    if (!readText(fragmentFile, fragment)) return nullptr;
    return createWithSources(withMatrix ? ProgramCache::standardVertexSourceWithMatrix()
                                        : ProgramCache::standardVertexSource(),
                             fragment, fragmentFile);
}

bool Program::init(std::string vertex, std::string fragment, std::string name) {
    if (vertex.empty() || fragment.empty()) {
        logError("program %s: a shader source is empty", name.c_str());
        return false;
    }
    name_ = std::move(name);
    vertex_ = std::move(vertex);
    fragment_ = std::move(fragment);
    uniforms_ = parseUniforms(vertex_);
    // emplace does not overwrite, so a uniform declared in both shaders keeps the vertex shader's
    // type and array size.
    for (auto& [n, info] : parseUniforms(fragment_)) uniforms_.emplace(n, info);
    return true;
}

const UniformInfo* Program::findUniform(const std::string& name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? nullptr : &it->second;
}

} // namespace engine
