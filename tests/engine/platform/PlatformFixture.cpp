/*
 * Gives each test its own temporary directory and singletons that start afresh, along with helpers
 * that touch the disk without going through FileUtils.
 */
#include "PlatformFixture.h"

#include "support/ProcessState.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/ProtectedStore.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace platform_test {

TempDir::TempDir() {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string and the
    // path is taken from it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-platform-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    // The overload with an error code is used so that a failed clean-up cannot throw out of the
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

void writeRaw(const std::string& path, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> listDirectory(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, and tests compare the result with whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

void PlatformTest::SetUp() {
    // The reset comes first, since the settings made below must outlast it.
    enginetest::resetProcessState();
    engine::ProtectedStore::setKeyFilePath("");
    engine::UserDefault::setInMemory(false);
    engine::UserDefault::setDatabasePath("");
    writable_ = root_ / "writable/";
    files().setWritablePath(writable_);
}

void PlatformTest::TearDown() {
    // This runs before root_ is destroyed, so state is reset while the directory still exists.
    enginetest::resetProcessState();
    engine::UserDefault::setInMemory(false);
}

} // namespace platform_test
