/*
 * Gives a test two temporary directories, one read through the search paths and one writable, and
 * removes both when the object dies. Construction resets the process-wide state before pointing
 * FileUtils at them, so the object must exist before the test loads a table.
 */
#include "TableFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "support/ProcessState.h"
#include "Classes/Data/QMDataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {
std::string makeTempDir(const char* name) {
    // mkdtemp replaces the six X characters in place, so pattern itself becomes the directory's
    // name.
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}
} // namespace

TableFolder::TableFolder() : m_root(makeTempDir("qm-data")), m_writable(makeTempDir("qm-data-writable")) {
    enginetest::resetProcessState();
    engine::UserDefault::setInMemory(true);
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(m_writable);
    files->setSearchPaths({m_root});
}

TableFolder::~TableFolder() {
    enginetest::resetProcessState();
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
    std::filesystem::remove_all(m_writable, ignored);
}

void TableFolder::write(const std::string& name, const std::string& text) const {
    std::filesystem::path file = std::filesystem::path(m_root) / name;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // purge.
    std::ofstream(file, std::ios::binary) << text;
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

void TableFolder::useSampleAssets() { engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR}); }
