/*
 * Holds the normal and hard chapters in two separate keyed tables and routes each lookup to one of
 * them by story type. Plain columns are filled through the layout, and the reward text is parsed
 * afterwards in readExtra. Loading always tries both files.
 */
#include "Classes/Data/QMChapterInfo.h"

#include "Classes/Data/QMFieldText.h"

namespace {
const QMRecordLayout<Chapter_Info> kLayout{
    {"id", &Chapter_Info::id},
    {"name", &Chapter_Info::name, QMValueKind::File},
    {"mapFile", &Chapter_Info::mapFile, QMValueKind::File},
    {"rewardConditionA", &Chapter_Info::rewardConditionA},
    {"rewardConditionB", &Chapter_Info::rewardConditionB},
};
} // namespace

QMChapterFile::QMChapterFile(std::string path) : QMKeyedTable(std::move(path), kLayout) {}

// Unreadable reward text gives an empty list and still returns true, so the chapter stays usable
// without rewards.
bool QMChapterFile::readExtra(const rapidjson::Value& row, Chapter_Info& record, const QMRowContext&) {
    record.reward = QMFieldText::rewards(QMTableReader::getText(row, "reward"));
    return true;
}

QMChapterInfo::QMChapterInfo() : m_normal("data/SD_ChapterA.json"), m_hard("data/SD_ChapterB.json") {}

void QMChapterInfo::load() { ReadInfoFromCSVFile(m_normal.path(), m_hard.path()); }

void QMChapterInfo::clear() {
    m_normal.clear();
    m_hard.clear();
}

bool QMChapterInfo::ReadInfoFromCSVFile(const std::string& normalPath, const std::string& hardPath) {
    // A broken normal file does not cost the hard chapters.
    bool normal = m_normal.readFile(normalPath);
    bool hard = m_hard.readFile(hardPath);
    // Both reads have finished by now; calling them inside the && would skip the hard file after a
    // failed normal one.
    return normal && hard;
}

const QMChapterInfo::Chapters& QMChapterInfo::getAllChapter(int storyType) const {
    return storyType == 2 ? m_hard.getAll() : m_normal.getAll();
}

// The tables are searched separately, so the same chapter id can exist in both and the story type
// decides which record is meant.
Chapter_Info* QMChapterInfo::GetChapterInfo(int storyType, int chapterId) const {
    return storyType == 2 ? m_hard.find(chapterId) : m_normal.find(chapterId);
}
