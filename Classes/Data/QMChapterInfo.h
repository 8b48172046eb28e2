#pragma once
// Chapters of the story map: normal ("data/SD_ChapterA.json") and hard
// ("data/SD_ChapterB.json"), by chapter id.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/Foundation/Tools/Reward.h"

struct Chapter_Info {
    int id = 0;
    std::string name;     // also "pic/chapterMap/cm_map_" + name + ".png"
    std::string mapFile;  // "tile/chapter/" + mapFile + ".tmx"
    std::string rewardConditionA;
    std::string rewardConditionB;
    std::vector<Reward> reward;
};

class QMChapterInfo {
public:
    using Chapters = std::unordered_map<int, std::unique_ptr<Chapter_Info>>;

    void load();
    void clear();
    // Reads the normal file into the normal map, then the hard file.
    bool ReadInfoFromCSVFile(const std::string& normalPath, const std::string& hardPath);

    // The hard chapters for StoryType 2, the normal ones otherwise.
    const Chapters& getAllChapter(int storyType) const;
    Chapter_Info* GetChapterInfo(int storyType, int chapterId) const;

private:
    bool readOne(const std::string& path, Chapters& into);

    Chapters m_normal;
    Chapters m_hard;
};
