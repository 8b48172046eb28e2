/*
 * Reads the tips file into a list of lines and draws one at random; a missing file leaves the list
 * empty.
 */
#include "Classes/Data/QMTipsInfo.h"

#include "Classes/Data/QMTableReader.h"
#include "Classes/Data/QMRandom.h"
#include "Classes/Data/QMFieldText.h"
#include "engine/base/Log.h"

bool QMTipsInfo::ReadWaveInfoFromText(const std::string& path) {
    clear();
    std::string text = QMTableReader::readText(path);
    if (text.empty()) {
        engine::logWarning("%s: missing or empty, no tips", path.c_str());
        return false;
    }
    m_tips = QMFieldText::split(text, "\n");
    return true;
}

std::string QMTipsInfo::getRandomTip() const {
    if (m_tips.empty()) return {};
    // The empty check above prevents a modulo by zero, and the cast keeps the index from being
    // negative.
    return m_tips[size_t(QMRandom::next()) % m_tips.size()];
}
