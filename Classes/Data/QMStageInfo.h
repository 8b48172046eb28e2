#pragma once
// Story stages: normal ("data/SD_StageA.json") and hard ("data/SD_StageB.json"),
// each chapter id -> stage id -> stage, both in ascending order.

#include <map>
#include <memory>
#include <string>

#include "Classes/Data/StageBase.h"

struct Stage_Info : StageBase {
    int id = 0;
    int chapterId = 0;
    int stageId = 0; // position inside the chapter
    int type = 0;
};

class QMStageInfo {
public:
    using Stages = std::map<int, std::unique_ptr<Stage_Info>>;
    using Chapters = std::map<int, Stages>;

    void load();
    void clear();
    bool ReadStageInfoFromJson(const std::string& normalPath, const std::string& hardPath);

    // The normal stages for StoryType 1, the hard ones otherwise.
    const Chapters& getAllStageConfigs(int storyType) const;
    Stage_Info* getStageInfo(int storyType, int chapterId, int stageId) const;
    // The next stage in the chapter, else the first stage of the next chapter
    // of the same thousand-block of ids, else null.
    Stage_Info* getNextStage(int storyType, int chapterId, int stageId) const;

private:
    bool readOne(const std::string& path, Chapters& into);

    Chapters m_normal;
    Chapters m_hard;
};
