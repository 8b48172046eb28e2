/*
 * Loads the tutorial rows into ordered maps, one per group, and answers questions about a group's
 * steps from that order. Loading replaces the whole table, so step pointers handed out before it
 * no longer hold. The lookups use find and never create a group.
 */
#include "Classes/Data/QMGuideInfo.h"

#include "Classes/Data/QMRecordLayout.h"

namespace {
const QMRecordLayout<Guide_Info> kLayout{
    {"groupId", &Guide_Info::groupId},     {"step", &Guide_Info::step},
    {"stepType", &Guide_Info::stepType},   {"isResumePoint", &Guide_Info::isResumePoint},
    {"isShowTxt", &Guide_Info::isShowTxt}, {"tipTxt", &Guide_Info::tipTxt},
    {"delay", &Guide_Info::delay},
};

engine::Vec2 point(const rapidjson::Value& row, const char* x, const char* y) {
    return {QMTableReader::getNumber(row, x), QMTableReader::getNumber(row, y)};
}
} // namespace

bool QMGuideInfo::ReadInfoFromJsonFile(const std::string& path) {
    clear();
    return QMTableReader::forEachRow(path, [this](const rapidjson::Value& row, const QMRowContext& ctx) {
        auto record = std::make_unique<Guide_Info>();
        kLayout.read(row, *record, ctx);
        record->pos = point(row, "posX", "posY");
        record->size = engine::Size(QMTableReader::getNumber(row, "sizeX"), QMTableReader::getNumber(row, "sizeY"));
        record->handPos = point(row, "handPosX", "handPosY");
        record->tipPos = point(row, "tipPosX", "tipPosY");
        Steps& steps = m_groups[record->groupId];
        // The first row of a group and step wins; a later duplicate is not inserted and is freed
        // with its pointer.
        steps.emplace(record->step, std::move(record));
        return true;
    });
}

Guide_Info* QMGuideInfo::getInfoByTypeAndStep(int groupId, int step) const {
    auto g = m_groups.find(groupId);
    if (g == m_groups.end()) return nullptr;
    auto s = g->second.find(step);
    return s == g->second.end() ? nullptr : s->second.get();
}

bool QMGuideInfo::isEndPoint(int groupId, int step) const {
    auto g = m_groups.find(groupId);
    if (g == m_groups.end() || g->second.empty()) return true;
    // The map is sorted by step, so its last key is the highest; gaps in the numbering do not
    // matter.
    return g->second.rbegin()->first == step;
}

int QMGuideInfo::getNextResumePointIndex(int groupId, int step) const {
    auto g = m_groups.find(groupId);
    if (g == m_groups.end()) return 0;
    // The given step itself counts, and it need not exist: with steps 1, 2 and 5, asking from 3
    // starts at 5.
    for (auto it = g->second.lower_bound(step); it != g->second.end(); ++it) {
        if (it->second->isResumePoint) return it->first;
    }
    return 0;
}
