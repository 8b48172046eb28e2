#pragma once
// Files the loading scene preloads, by group: textures, skeletons, sounds.

#include <string>

#include "Classes/Data/QMGroupedRows.h"

struct PreloadPlistConfig {
    std::string plistFile;
    std::string pngFile;
};

struct PreloadSpineConfig {
    std::string jsonFile;
    std::string pngFile;
    std::string atlasFile;
};

struct PreloadSoundConfig {
    int type = 0; // 1 background music, 2 sound effect
    std::string file;
};

class QMPreloadConfig {
public:
    QMPreloadConfig();

    void load() { ReadInfoFromJsonFile(); }
    void clear();
    // The texture, skeleton and sound lists, each from its own file.
    bool ReadInfoFromJsonFile();

    // The table's own lists; a missing group is created empty.
    QMGroupedRows<PreloadPlistConfig>::List& getPlistLoadGroup(int group) { return m_plist.group(group); }
    QMGroupedRows<PreloadSpineConfig>::List& getSpineLoadGroup(int group) { return m_spine.group(group); }
    QMGroupedRows<PreloadSoundConfig>::List& getSoundLoadGroup(int group) { return m_sound.group(group); }

private:
    QMGroupedRows<PreloadPlistConfig> m_plist;
    QMGroupedRows<PreloadSpineConfig> m_spine;
    QMGroupedRows<PreloadSoundConfig> m_sound;
};
