// Property lists: sprite-frame atlases and particle files. The parsed values
// are read through every typed reader, then the same text is loaded as an
// atlas and as a particle system.

#include "FuzzSupport.h"
#include "HeadlessEngine.h"

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/PlistReader.h"
#include "engine/scene/SpriteFrameCache.h"

#include <fstream>

namespace {

// Calls each typed reader whatever type the value holds and drops the results, so a reader must
// cope with a mismatched type; then descends into vectors and maps.
void readAll(const engine::Value& v, int depth) {
    // Top-level values come in at depth 0, so nesting is read down to depth 64 and anything deeper
    // is skipped, which bounds this recursion.
    if (depth > 64) return;
    (void)v.asByte();
    (void)v.asInt();
    (void)v.asUnsignedInt();
    (void)v.asFloat();
    (void)v.asDouble();
    (void)v.asBool();
    (void)v.asString();
    if (v.getType() == engine::Value::Type::Vector) {
        for (const auto& item : v.asValueVector()) readAll(item, depth + 1);
    } else if (v.getType() == engine::Value::Type::Map) {
        for (const auto& [key, item] : v.asValueMap()) readAll(item, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    fuzzsupport::headlessScene();
    // Added after headlessScene(), which sets the search path list itself; the bare name
    // "fuzz.plist" can then be found in the scratch folder.
    engine::FileUtils::getInstance()->addSearchPath(fuzzsupport::scratchDir().string(), true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzzsupport::asText(data, size));
    const engine::ValueMap map = engine::PlistReader::parse(text, "fuzz.plist");
    for (const auto& [key, value] : map) readAll(value, 0);

    {
        // The inner scope closes the stream, so the text is flushed to disk before the loaders
        // open the file.
        std::ofstream out(fuzzsupport::scratchDir() / "fuzz.plist", std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Every input reuses the same file name, so cached entries are dropped before it is looked up
    // again.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("fuzz.plist", "pic/small.png");
    // Frames registered by this input must not carry over to the next.
    engine::SpriteFrameCache::resetInstance();
    if (engine::ParticleSystem* particles = engine::ParticleSystem::create("fuzz.plist")) {
        fuzzsupport::headlessScene()->addChild(particles);
        engine::Director::getInstance()->stepFrames(2);
        particles->removeFromParent();
    }
    fuzzsupport::endInput();
    return 0;
}
