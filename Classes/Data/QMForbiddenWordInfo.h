#pragma once
// Words a player name must not contain, in file order.

#include <string>
#include <vector>

class QMForbiddenWordInfo {
public:
    void load() { ReadInfoFromJsonFile("data/SD_ForbiddenWord.json"); }
    void clear() { m_words.clear(); }
    bool ReadInfoFromJsonFile(const std::string& path);

    // A forbidden word occurs in the text as a byte sequence (case matters).
    bool isCotainWord(std::string text) const;
    const std::vector<std::string>& getAll() const { return m_words; }

private:
    std::vector<std::string> m_words;
};
