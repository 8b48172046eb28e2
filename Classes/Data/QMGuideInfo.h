#pragma once
// Tutorial steps: group -> step (ascending) -> step row.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

struct Guide_Info {
    int groupId = 0;
    int step = 0;
    int stepType = 0; // progress saved: 1 when shown, 2 when completed
    bool isResumePoint = false;
    engine::Vec2 pos;
    engine::Size size;
    engine::Vec2 handPos;
    bool isShowTxt = false;
    engine::Vec2 tipPos;
    std::string tipTxt;
    float delay = 0; // seconds hidden before the step shows; <= 0 at once
};

class QMGuideInfo {
public:
    using Steps = std::map<int, std::unique_ptr<Guide_Info>>;

    void load() { ReadInfoFromJsonFile("data/SD_Guide.json"); }
    void clear() { m_groups.clear(); }
    bool ReadInfoFromJsonFile(const std::string& path);

    Guide_Info* getInfoByTypeAndStep(int groupId, int step) const;
    // The step is the group's highest; also true for a missing group.
    bool isEndPoint(int groupId, int step) const;
    // The first resume point at or after `step`; 0 when none.
    int getNextResumePointIndex(int groupId, int step) const;
    const std::unordered_map<int, Steps>& getAll() const { return m_groups; }

private:
    std::unordered_map<int, Steps> m_groups;
};
