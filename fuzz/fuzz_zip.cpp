// Zip archives as the data update downloads them: the directory, every entry
// read with and without the archive's password, and the whole archive
// extracted. Nothing may be written anywhere but inside the target folder:
// after each input the scratch folder holds the target's files and nothing
// else.

#include "FuzzSupport.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/ZipArchive.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const kPassword = "qm-fuzz-password";

fs::path writable() { return fuzzsupport::scratchDir() / "writable"; }
fs::path target() { return writable() / "update"; }

bool inside(const fs::path& path, const fs::path& folder) {
    const std::string p = path.lexically_normal().string();
    const std::string f = folder.lexically_normal().string() + "/";
    return p.rfind(f, 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    fs::create_directories(writable());
    engine::FileUtils::getInstance()->setWritablePath(writable().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto archive = engine::ZipArchive::openMemory(std::vector<uint8_t>(data, data + size));
    if (!archive) return 0;
    archive->setMaxEntrySize(size_t(1) << 20);
    std::vector<uint8_t> contents;
    for (const std::string& name : archive->entryNames()) {
        (void)archive->readEntry(name, contents);
        (void)archive->readEntry(name, contents, kPassword);
        (void)engine::ZipArchive::targetPathInside(target().string(), name);
    }
    (void)archive->extractTo(target().string(), kPassword);

    for (auto it = fs::recursive_directory_iterator(fuzzsupport::scratchDir());
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        if (path == writable() || path == target()) continue;
        if (!inside(path, target()) || it->is_symlink()) {
            std::fprintf(stderr, "written outside the extraction folder: %s\n", path.c_str());
            std::abort();
        }
    }
    std::error_code ignored;
    fs::remove_all(target(), ignored);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    return 0;
}
