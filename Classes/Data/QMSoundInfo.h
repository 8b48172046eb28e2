/*
 * Declares a table that finds a sound's file name by number, with loading and storage left to the
 * keyed base.
 */
#pragma once
// Sound effects: "sound/sound/" + fileName + ".mp3".

#include <string>

#include "Classes/Data/QMKeyedTable.h"

struct Sound_Info {
    int id = 0;
    std::string fileName;
};

class QMSoundInfo : public QMKeyedTable<Sound_Info> {
public:
    QMSoundInfo();
    bool ReadInfoFromJsonFile(const std::string& path) { return readFile(path); }
    Sound_Info* getInfoById(int id) const { return find(id); }
};
