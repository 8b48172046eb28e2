/*
 * Reads three preload lists, each with its own layout, into separate grouped tables. The tables
 * keep only references to the layouts, which therefore have to outlive them.
 */
#include "Classes/Data/QMPreloadConfig.h"

namespace {
const QMRecordLayout<PreloadPlistConfig> kPlist{
    {"plistFile", &PreloadPlistConfig::plistFile, QMValueKind::File},
    {"pngFile", &PreloadPlistConfig::pngFile, QMValueKind::File},
};
const QMRecordLayout<PreloadSpineConfig> kSpine{
    {"jsonFile", &PreloadSpineConfig::jsonFile, QMValueKind::File},
    {"pngFile", &PreloadSpineConfig::pngFile, QMValueKind::File},
    {"atlasFile", &PreloadSpineConfig::atlasFile, QMValueKind::File},
};
const QMRecordLayout<PreloadSoundConfig> kSound{
    {"type", &PreloadSoundConfig::type},
    {"file", &PreloadSoundConfig::file, QMValueKind::File},
};
} // namespace

QMPreloadConfig::QMPreloadConfig() : m_plist(kPlist), m_spine(kSpine), m_sound(kSound) {}

void QMPreloadConfig::clear() {
    m_plist.clear();
    m_spine.clear();
    m_sound.clear();
}

bool QMPreloadConfig::ReadInfoFromJsonFile() {
    // Needed because the grouped read appends: without it a second load would list each file
    // twice.
    clear();
    // Each list stands on its own: a broken texture list keeps the sounds.
    bool plist = m_plist.read("data/SD_PreLoad_Plist.json");
    bool spine = m_spine.read("data/SD_PreLoad_Spine.json");
    bool sound = m_sound.read("data/SD_PreLoad_Sound.json");
    // Combined only after all three reads have run; chaining the calls with && would skip the
    // later lists after a failure.
    return plist && spine && sound;
}
