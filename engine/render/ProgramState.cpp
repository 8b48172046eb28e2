/*
 * Stores uniform values by name after checking them against the program's declarations. The typed
 * setters pack their arguments into a four-float UniformValue and pass it to set, which reports
 * through its result whether the value was kept. A refused value leaves an earlier one for that
 * name in place.
 */
#include "engine/render/ProgramState.h"

#include "engine/base/Log.h"

namespace engine {

ProgramState* ProgramState::create(Program* program) {
    if (!program) {
        logError("program state: no program");
        return nullptr;
    }
    auto* s = new ProgramState(program);
    s->autorelease();
    return s;
}

bool ProgramState::set(const std::string& name, UniformValue value) {
    const UniformInfo* info = program_->findUniform(name);
    if (!info) {
        logWarning("program %s has no uniform \"%s\"", program_->getName().c_str(), name.c_str());
        return false;
    }
    // OpenGL sets bools and samplers through integers, so an Int value fits both; a Float value
    // for an int uniform is refused.
    const bool compatible = info->type == value.type ||
        (value.type == UniformType::Int && (info->type == UniformType::Bool || info->type == UniformType::Sampler2D));
    if (!compatible) {
        logWarning("program %s: uniform \"%s\" set with a value of another type", program_->getName().c_str(),
                   name.c_str());
        return false;
    }
    values_[name] = value;
    return true;
}

bool ProgramState::setUniformFloat(const std::string& name, float value) {
    return set(name, {UniformType::Float, {value, 0, 0, 0}});
}

bool ProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    return set(name, {UniformType::Vec2, {value.x, value.y, 0, 0}});
}

bool ProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    return set(name, {UniformType::Vec4, {x, y, z, w}});
}

bool ProgramState::setUniformInt(const std::string& name, int value) {
    // Integers travel as floats, which hold whole numbers exactly up to 16777216.
    return set(name, {UniformType::Int, {static_cast<float>(value), 0, 0, 0}});
}

const UniformValue* ProgramState::getUniform(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

} // namespace engine
