#pragma once
// Programs by key. Holds the engine's standard position-texture-colour
// program, with and without the model-view-projection matrix, from the start;
// the game adds its own.

#include "engine/base/Ref.h"
#include "engine/render/Program.h"

#include <map>
#include <string>

namespace engine {

class ProgramCache {
public:
    static constexpr const char* kPositionTextureColor = "PositionTextureColor";
    static constexpr const char* kPositionTextureColorNoMVP = "PositionTextureColor_noMVP";

    static ProgramCache* getInstance();
    static void resetInstance();

    Program* getProgram(const std::string& key) const;
    void addProgram(Program* program, const std::string& key);
    // Builds the standard programs again (after the renderer was recreated).
    void reloadDefaultPrograms();

    static const std::string& standardVertexSource(); // no matrix
    static const std::string& standardVertexSourceWithMatrix();
    static const std::string& standardFragmentSource();

private:
    ProgramCache();

    std::map<std::string, RefPtr<Program>> programs_;
};

} // namespace engine
