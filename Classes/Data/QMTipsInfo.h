#pragma once
// Loading tips, one per line of "data/Tips.txt".

#include <string>
#include <vector>

class QMTipsInfo {
public:
    void load() { ReadWaveInfoFromText("data/Tips.txt"); }
    void clear() { m_tips.clear(); }
    // Lines split at line feeds; blank lines give no tip.
    bool ReadWaveInfoFromText(const std::string& path);

    // A tip drawn with the game's random generator; "" when there are none.
    std::string getRandomTip() const;
    const std::vector<std::string>& getAll() const { return m_tips; }

private:
    std::vector<std::string> m_tips;
};
