// The layer order of our code, checked on its includes: engine/ at the bottom,
// then Classes/ from Proto and Data up to Screens, then host/ and devserver/.
// A file may include files of its own folder and of the layers below it; any
// other include must be in allowed.txt beside this test, with its reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layer of a path from the repository root: its rank and its name. Files
// of one name are one folder: they may include each other.
struct Layer {
    int rank;
    std::string name;
};

std::optional<Layer> layerOf(const std::string& path) {
    static const std::map<std::string, int> kClasses = {
        {"Proto", 1}, {"Data", 2}, {"Foundation", 3}, {"Net", 4}, {"Battle", 5}, {"BattleScene", 6}, {"Screens", 7},
    };
    const auto slash = path.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string top = path.substr(0, slash);
    if (top == "engine") return Layer{0, "engine"};
    if (top == "host" || top == "devserver") return Layer{8, top};
    if (top == "Classes") {
        const auto next = path.find('/', slash + 1);
        if (next == std::string::npos) return std::nullopt;
        const std::string folder = path.substr(slash + 1, next - slash - 1);
        const auto it = kClasses.find(folder);
        // A folder the order does not know is as high as it gets until it is placed.
        return Layer{it == kClasses.end() ? 99 : it->second, "Classes/" + folder};
    }
    return std::nullopt;
}

bool allowedBy(const Layer& from, const Layer& to) {
    if (from.name == to.name) return true;
    if (from.name == "engine") return false;
    return to.rank < from.rank;
}

struct Include {
    std::string from; // repository-relative
    int line;
    std::string to; // repository-relative, or a generated protocol header
};

const fs::path& root() {
    static const fs::path r = fs::weakly_canonical(fs::path(QM_TESTS_DIR) / "..");
    return r;
}

// What an include names, from the repository root: "engine/..." and the like as
// they stand, a generated protocol header as Proto's, else beside the file.
std::optional<std::string> resolve(const std::string& from, const std::string& name) {
    if (layerOf(name)) return name;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".pb.h") == 0) return "Classes/Proto/" + name;
    const fs::path beside = fs::path(from).parent_path() / name;
    if (fs::exists(root() / beside)) return beside.lexically_normal().generic_string();
    return std::nullopt; // a system or library header
}

// The name a line includes ("x.h" or <x.h>), or nothing.
std::optional<std::string> includedName(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return std::nullopt;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return std::nullopt;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return std::nullopt;
    const size_t end = line.find(line[i] == '"' ? '"' : '>', i + 1);
    if (end == std::string::npos) return std::nullopt;
    return line.substr(i + 1, end - i - 1);
}

std::vector<Include> includesOfOurCode() {
    std::vector<Include> found;
    for (const char* top : {"engine", "Classes", "host", "devserver"}) {
        if (!fs::exists(root() / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root() / top)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc") continue;
            const std::string from = fs::relative(entry.path(), root()).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            int line = 0;
            while (std::getline(in, text)) {
                ++line;
                const auto name = includedName(text);
                if (!name) continue;
                if (auto to = resolve(from, *name)) found.push_back({from, line, *to});
            }
        }
    }
    return found;
}

// "from -> to" pairs of allowed.txt; comments after '#'.
std::set<std::pair<std::string, std::string>> allowList() {
    std::set<std::pair<std::string, std::string>> pairs;
    const char* path = std::getenv("QM_LAYERING_ALLOWED");
    std::ifstream in(path ? path : "");
    EXPECT_TRUE(in.good()) << "no allow-list at " << (path ? path : "(QM_LAYERING_ALLOWED unset)");
    std::string text;
    while (std::getline(in, text)) {
        text = text.substr(0, text.find('#'));
        const auto arrow = text.find("->");
        if (arrow == std::string::npos) continue;
        auto trim = [](std::string s) {
            const auto b = s.find_first_not_of(" \t");
            const auto e = s.find_last_not_of(" \t\r");
            return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
        };
        pairs.insert({trim(text.substr(0, arrow)), trim(text.substr(arrow + 2))});
    }
    return pairs;
}

TEST(Layering, TheOrderItselfHoldsBetweenTheKnownLayers) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"Classes/Net/A.cpp", "Classes/Data/B.h", true},
        {"Classes/Data/A.cpp", "Classes/Foundation/B.h", false},
        {"Classes/Foundation/A.cpp", "Classes/Net/B.h", false},
        {"Classes/Screens/A.cpp", "Classes/BattleScene/B.h", true},
        {"Classes/Battle/X/A.cpp", "Classes/Battle/Y/B.h", true},
        {"engine/app/A.cpp", "engine/scene/B.h", true},
        {"engine/app/A.cpp", "Classes/Proto/B.h", false},
        {"host/desktop/A.cpp", "devserver/core/B.h", false},
        {"devserver/core/A.cpp", "Classes/Screens/B.h", true},
        {"Classes/Proto/A.cpp", "engine/base/B.h", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(allowedBy(*layerOf(c.from), *layerOf(c.to)), c.allowed) << c.from << " -> " << c.to;
    }
}

TEST(Layering, EveryIncludeFollowsTheOrderOrIsAllowed) {
    const auto allowed = allowList();
    std::set<std::pair<std::string, std::string>> used;
    std::ostringstream against;
    size_t seen = 0;
    for (const Include& inc : includesOfOurCode()) {
        const auto from = layerOf(inc.from);
        const auto to = layerOf(inc.to);
        if (!from || !to) continue;
        ++seen;
        if (allowedBy(*from, *to)) continue;
        if (allowed.count({inc.from, inc.to})) {
            used.insert({inc.from, inc.to});
            continue;
        }
        against << "  " << inc.from << ":" << inc.line << " (" << from->name << ") includes " << inc.to << " ("
                << to->name << ")\n";
    }
    EXPECT_GT(seen, 0u) << "no include of our code was read under " << root();
    EXPECT_TRUE(against.str().empty()) << "includes against the layer order (Classes/README.md):\n" << against.str();
    for (const auto& entry : allowed) {
        EXPECT_TRUE(used.count(entry)) << "allowed.txt lists an include that no longer exists: " << entry.first
                                       << " -> " << entry.second;
    }
}

} // namespace
