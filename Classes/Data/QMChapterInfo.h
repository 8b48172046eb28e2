#pragma once
// Chapters of the story map: normal ("data/SD_ChapterA.json") and hard
// ("data/SD_ChapterB.json"), by chapter id.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/Data/QMKeyedTable.h"
#include "Classes/Data/Reward.h"

struct Chapter_Info {
    int id = 0;
    std::string name; // also "pic/chapterMap/cm_map_" + name + ".png"
    std::string mapFile; // "tile/chapter/" + mapFile + ".tmx"
    std::string rewardConditionA;
    std::string rewardConditionB;
    std::vector<Reward> reward;
};

// One of the two chapter files.
class QMChapterFile : public QMKeyedTable<Chapter_Info> {
public:
    explicit QMChapterFile(std::string path);

protected:
    bool readExtra(const rapidjson::Value& row, Chapter_Info& record, const QMRowContext& ctx) override;
};

class QMChapterInfo {
public:
    using Chapters = QMChapterFile::Records;

    QMChapterInfo();
    void load();
    void clear();
    // Reads the normal file into the normal map, then the hard file.
    bool ReadInfoFromCSVFile(const std::string& normalPath, const std::string& hardPath);

    // The hard chapters for StoryType 2, the normal ones otherwise.
    const Chapters& getAllChapter(int storyType) const;
    Chapter_Info* GetChapterInfo(int storyType, int chapterId) const;

private:
    QMChapterFile m_normal;
    QMChapterFile m_hard;
};
