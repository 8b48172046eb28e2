/*
 * Keeps the word list in memory and tests a text by searching it for each word until one matches.
 */
#include "Classes/Data/QMForbiddenWordInfo.h"

#include "Classes/Data/QMTableReader.h"

bool QMForbiddenWordInfo::ReadInfoFromJsonFile(const std::string& path) {
    clear();
    return QMTableReader::forEachRow(path, [this](const rapidjson::Value& row, const QMRowContext&) {
        m_words.push_back(QMTableReader::getText(row, "ForbiddenWord"));
        return true;
    });
}

// Matches inside longer words count too: "cat" is found in "catalog".
bool QMForbiddenWordInfo::isCotainWord(std::string text) const {
    for (const auto& word : m_words) {
        if (text.find(word) != std::string::npos) return true;
    }
    return false;
}
