#include "Classes/Data/QMTipsInfo.h"

#include "Classes/Data/QMTableReader.h"
#include "Classes/Foundation/Tools/QMRandom.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "engine/base/Log.h"

bool QMTipsInfo::ReadWaveInfoFromText(const std::string& path) {
    clear();
    std::string text = QMTableReader::readText(path);
    if (text.empty()) {
        engine::logWarning("%s: missing or empty, no tips", path.c_str());
        return false;
    }
    m_tips = VornTools::SpliteString(text, "\n");
    return true;
}

std::string QMTipsInfo::getRandomTip() const {
    if (m_tips.empty()) return {};
    return m_tips[size_t(QMRandom::next()) % m_tips.size()];
}
