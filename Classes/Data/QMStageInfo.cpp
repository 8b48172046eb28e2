/*
 * Loads normal and hard stages from two files into two maps of the same shape, then answers
 * lookups and steps from one stage to the next. Both files go through readOne, which files each
 * record by chapter and stage. The maps own the records, so pointers handed out die at the next
 * clear or reload.
 */
#include "Classes/Data/QMStageInfo.h"

#include "Classes/Data/QMRecordLayout.h"

namespace {
const QMRecordLayout<Stage_Info> kLayout{
    {"id", &Stage_Info::id},
    {"chapterId", &Stage_Info::chapterId},
    {"stageId", &Stage_Info::stageId},
    {"type", &Stage_Info::type},
};
} // namespace

void QMStageInfo::load() { ReadStageInfoFromJson("data/SD_StageA.json", "data/SD_StageB.json"); }

void QMStageInfo::clear() {
    m_normal.clear();
    m_hard.clear();
}

bool QMStageInfo::ReadStageInfoFromJson(const std::string& normalPath, const std::string& hardPath) {
    clear();
    // Both reads run before the results are joined, so a failed normal file does not keep the hard
    // one from loading.
    bool normal = readOne(normalPath, m_normal);
    bool hard = readOne(hardPath, m_hard);
    return normal && hard;
}

bool QMStageInfo::readOne(const std::string& path, Chapters& into) {
    return QMTableReader::forEachRow(path, [&into](const rapidjson::Value& row, const QMRowContext& ctx) {
        auto record = std::make_unique<Stage_Info>();
        kLayout.read(row, *record, ctx);
        if (!record->readFrom(row, ctx)) return false;
        // The chapter is created only once the row has been accepted, so a rejected row leaves no
        // empty chapter behind.
        Stages& stages = into[record->chapterId];
        stages.emplace(record->stageId, std::move(record));
        return true;
    });
}

const QMStageInfo::Chapters& QMStageInfo::getAllStageConfigs(int storyType) const {
    return storyType == 1 ? m_normal : m_hard;
}

Stage_Info* QMStageInfo::getStageInfo(int storyType, int chapterId, int stageId) const {
    const Chapters& chapters = storyType == 2 ? m_hard : m_normal;
    auto c = chapters.find(chapterId);
    if (c == chapters.end()) return nullptr;
    auto s = c->second.find(stageId);
    return s == c->second.end() ? nullptr : s->second.get();
}

Stage_Info* QMStageInfo::getNextStage(int storyType, int chapterId, int stageId) const {
    const Chapters& chapters = storyType == 2 ? m_hard : m_normal;
    auto c = chapters.find(chapterId);
    if (c == chapters.end()) return nullptr;
    auto s = c->second.find(stageId);
    if (s == c->second.end()) return nullptr;
    if (auto next = std::next(s); next != c->second.end()) return next->second.get();
    auto nextChapter = std::next(c);
    // From the last stage of chapter 1003, chapter 1004 follows (both give 1), but 2001 gives 2
    // and ends the run.
    if (nextChapter == chapters.end() || nextChapter->first / 1000 != chapterId / 1000) return nullptr;
    if (nextChapter->second.empty()) return nullptr;
    return nextChapter->second.begin()->second.get();
}
