// Every static table, read from a data update's file: the first byte picks
// the table, the rest is its file (written under every table file name the
// game reads, so each table finds it). Then the lookups that do arithmetic on
// the values: weighted draws over every group.

#include "FuzzSupport.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMRandom.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// The file names of assets/data, and the tips text.
std::vector<std::string> tableFileNames() {
    // Directory order is unspecified, which does no harm here because each name later receives the
    // same contents.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(QM_ASSETS_DIR "/data")) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (name.rfind("SD_", 0) == 0 || name == "Tips.txt") names.push_back(name);
    }
    return names;
}

using Load = std::function<void(QMDataManager&)>;

const std::vector<Load>& loads() {
    // The position in this list is the number an input's first byte selects, and the table list in
    // fuzz/make_corpus.cpp follows the same order. Inserting or moving an entry makes existing
    // seeds load a different table, so both lists must change together.
    static const std::vector<Load> all = {
        [](QMDataManager& d) { d.m_HeroInfo->load(); },
        [](QMDataManager& d) { d.m_EnemyInfo->load(); },
        [](QMDataManager& d) { d.m_BulletInfo->load(); },
        [](QMDataManager& d) { d.m_SkillInfo->load(); },
        [](QMDataManager& d) { d.m_StageInfo->load(); },
        [](QMDataManager& d) { d.m_StageWaveInfo->load(); },
        [](QMDataManager& d) { d.m_StageDungeonInfo->load(); },
        [](QMDataManager& d) { d.m_AoeInfo->load(); },
        [](QMDataManager& d) { d.m_EquipmentInfo->load(); },
        [](QMDataManager& d) { d.m_ChapterInfo->load(); },
        [](QMDataManager& d) { d.m_StageAwardInfo->load(); },
        [](QMDataManager& d) { d.m_SoundInfo->load(); },
        [](QMDataManager& d) { d.m_TipsInfo->load(); },
        [](QMDataManager& d) { d.m_GuideInfo->load(); },
        [](QMDataManager& d) { d.m_ForbiddenWordInfo->load(); },
        [](QMDataManager& d) { d.m_RoleAniInfo->load(); },
        [](QMDataManager& d) { d.m_GiftInfo->load(); },
        [](QMDataManager& d) { d.m_StageEnemyInfo->load(); },
        [](QMDataManager& d) { d.m_PayCodeInfo->load(); },
        [](QMDataManager& d) { d.m_GameConfig->load(); },
        [](QMDataManager& d) { d.m_GashPropInfo->load(); },
        [](QMDataManager& d) { d.m_EnhanceConfig->load(); },
        [](QMDataManager& d) { d.m_QuestInfo->load(); },
        [](QMDataManager& d) {
            d.m_ItemSetsConfig->load();
            // The range takes in negative groups and numbers the file may not define. Groups
            // outside -2 to 63 are loaded but not drawn from here.
            for (int group = -2; group < 64; ++group) {
                (void)d.m_ItemSetsConfig->getRandomItem(group, 3, false);
                (void)d.m_ItemSetsConfig->getRandomItem(group, 3, true);
            }
        },
        [](QMDataManager& d) { d.m_PlayerLevelConfig->load(); },
        [](QMDataManager& d) { d.m_SpecialItemConfig->load(); },
        [](QMDataManager& d) { d.m_PreloadConfig->load(); },
        [](QMDataManager& d) { d.m_TowerLayerInfo->load(); },
        [](QMDataManager& d) { d.m_TowerHeroInfo->load(); },
        [](QMDataManager& d) { d.m_VipConfig->load(); },
        [](QMDataManager& d) { d.m_HeroLevelEnhanceCfg->load(); },
    };
    return all;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    engine::UserDefault::setInMemory(true);
    std::filesystem::create_directories(fuzzsupport::scratchDir() / "data");
    // File names are taken from the assets folder, while the contents come from the scratch copies
    // under data, which this search path makes reachable.
    engine::FileUtils::getInstance()->setSearchPaths({fuzzsupport::scratchDir().string()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> names = tableFileNames();
    // Without this test data[0] would read past an empty input and size - 1 would wrap round.
    if (size == 0) return 0;
    // With 31 loaders, a first byte of 33 gives 33 % 31 = 2, the bullet table. A one-byte input is
    // valid and leaves every table file empty.
    const size_t pick = data[0] % loads().size();
    const std::string_view file = fuzzsupport::asText(data + 1, size - 1);
    for (const std::string& name : names) {
        // Truncation removes what a longer earlier input left behind. The stream closes at the end
        // of each pass, so the bytes are on disk before the load below.
        std::ofstream out(fuzzsupport::scratchDir() / "data" / name, std::ios::binary | std::ios::trunc);
        out << file;
    }
    // The same file names hold new contents for each input, so cached entries have to go before
    // the load.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    // A fixed seed makes the draws repeat when the same input is run again.
    QMRandom::seed(1);
    loads()[pick](*QMDataManager::getInstance());
    // Dropping the instance keeps one input's tables from reaching the next, which obtains a new
    // manager.
    QMDataManager::resetInstance();
    return 0;
}
