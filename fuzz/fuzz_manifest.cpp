// The data update's manifest as the server sends it (the body of reply 55):
// table names and digests, the archive's password and address. Names come
// from the server, so every one reaches the table-file paths and the local
// digest check here; nothing may be looked up outside the data folder.

#include "FuzzSupport.h"

#include "Classes/Screens/Update/QMUpdateResource.h"
#include "engine/platform/FileUtils.h"
#include "message.pb.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    std::filesystem::create_directories(fuzzsupport::scratchDir() / "data");
    engine::FileUtils::getInstance()->setSearchPaths({fuzzsupport::scratchDir().string()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VevovOveDede::HttpMessage::OnReqUserStaticData reply;
    if (!reply.ParseFromArray(data, static_cast<int>(size))) return 0;
    const QMUpdateResource::Manifest manifest = QMUpdateResource::readManifest(reply);
    for (const auto& [name, digest] : manifest.tables) {
        const std::string file = QMUpdateResource::tableFile(name);
        // "data/SD_<name>.json": one folder and one file name, never ".." or another folder.
        const bool onePathStep = file.rfind("data/SD_", 0) == 0 && file.find_first_of("/\\", 5) == std::string::npos;
        if (!onePathStep || file.find('\0') != std::string::npos) {
            std::fprintf(stderr, "a manifest name reached a table path outside the data folder\n");
            std::abort();
        }
    }
    (void)QMUpdateResource::differingTables(manifest);
    return 0;
}
