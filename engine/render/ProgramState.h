#pragma once
// A program plus the uniform values one node draws with. Values are checked
// against the program's declarations: an unknown name or a value of the wrong
// type is a logged warning and is not kept.

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/render/Program.h"

#include <array>
#include <map>
#include <string>

namespace engine {

struct UniformValue {
    UniformType type = UniformType::Float;
    std::array<float, 4> v{};

    bool operator==(const UniformValue&) const = default;
};

class ProgramState : public Ref {
public:
    static ProgramState* create(Program* program);

    Program* getProgram() const { return program_.get(); }

    bool setUniformFloat(const std::string& name, float value);
    bool setUniformVec2(const std::string& name, const Vec2& value);
    bool setUniformVec4(const std::string& name, float x, float y, float z, float w);
    bool setUniformInt(const std::string& name, int value);

    const std::map<std::string, UniformValue>& getUniformValues() const { return values_; }
    // Null when the uniform has not been set.
    const UniformValue* getUniform(const std::string& name) const;

private:
    explicit ProgramState(Program* program) : program_(program) {}
    bool set(const std::string& name, UniformValue value);

    RefPtr<Program> program_;
    std::map<std::string, UniformValue> values_;
};

} // namespace engine
