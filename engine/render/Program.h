#pragma once
// A shader program: vertex and fragment source text and the uniforms they
// declare. The GPU renderer compiles and links the sources when it first
// draws with the program (a program that does not compile is logged with the
// driver's log, and what uses it draws with the standard program); the
// recording renderer never compiles. The declared uniforms are known by name
// and type, and values set on a ProgramState are checked against them.
//
// Programs are shared by many nodes, so they are Refs.

#include "engine/base/Ref.h"

#include <map>
#include <string>

namespace engine {

enum class UniformType { Float, Vec2, Vec3, Vec4, Int, Bool, Mat3, Mat4, Sampler2D, Unknown };

struct UniformInfo {
    std::string name;
    UniformType type = UniformType::Unknown;
    int arraySize = 1;
};

class Program : public Ref {
public:
    // Null (logged) when either source is empty.
    static Program* createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                      const std::string& name = "");
    // Reads both files through FileUtils; null (logged) when one is missing.
    static Program* createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);
    // The standard vertex shader with a fragment shader from a file; the form
    // the game's effects mostly use.
    static Program* createWithStandardVertex(const std::string& fragmentFile, bool withMatrix = false);

    ~Program() override;

    const std::string& getName() const { return name_; }
    const std::string& getVertexSource() const { return vertex_; }
    const std::string& getFragmentSource() const { return fragment_; }
    const std::map<std::string, UniformInfo>& getUniforms() const { return uniforms_; }
    const UniformInfo* findUniform(const std::string& name) const;

    // Finds `uniform [precision] type name[N];` declarations in GLSL text.
    static std::map<std::string, UniformInfo> parseUniforms(const std::string& source);

private:
    Program() = default;
    bool init(std::string vertex, std::string fragment, std::string name);

    std::string name_;
    std::string vertex_;
    std::string fragment_;
    std::map<std::string, UniformInfo> uniforms_;
};

} // namespace engine
