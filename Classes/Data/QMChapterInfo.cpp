#include "Classes/Data/QMChapterInfo.h"

#include "Classes/Data/QMRecordLayout.h"
#include "Classes/Foundation/Tools/VornTools.h"

namespace {
const QMRecordLayout<Chapter_Info> kLayout{
    {"id", &Chapter_Info::id},
    {"name", &Chapter_Info::name, QMValueKind::File},
    {"mapFile", &Chapter_Info::mapFile, QMValueKind::File},
    {"rewardConditionA", &Chapter_Info::rewardConditionA},
    {"rewardConditionB", &Chapter_Info::rewardConditionB},
};
} // namespace

void QMChapterInfo::load()
{
    ReadInfoFromCSVFile("data/SD_ChapterA.json", "data/SD_ChapterB.json");
}

void QMChapterInfo::clear()
{
    m_normal.clear();
    m_hard.clear();
}

bool QMChapterInfo::ReadInfoFromCSVFile(const std::string& normalPath, const std::string& hardPath)
{
    clear();
    // A broken normal file does not cost the hard chapters.
    bool normal = readOne(normalPath, m_normal);
    bool hard = readOne(hardPath, m_hard);
    return normal && hard;
}

bool QMChapterInfo::readOne(const std::string& path, Chapters& into)
{
    return QMTableReader::forEachRow(path, [&into](const rapidjson::Value& row, const QMRowContext& ctx) {
        auto record = std::make_unique<Chapter_Info>();
        kLayout.read(row, *record, ctx);
        record->reward = VornTools::string2Rewards(QMTableReader::getText(row, "reward"));
        into.emplace(record->id, std::move(record));
        return true;
    });
}

const QMChapterInfo::Chapters& QMChapterInfo::getAllChapter(int storyType) const
{
    return storyType == 2 ? m_hard : m_normal;
}

Chapter_Info* QMChapterInfo::GetChapterInfo(int storyType, int chapterId) const
{
    const Chapters& chapters = getAllChapter(storyType);
    auto it = chapters.find(chapterId);
    return it == chapters.end() ? nullptr : it->second.get();
}
