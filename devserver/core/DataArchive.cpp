/*
 * Turns the loaded tables into the manifest, the password and the packed bytes in one pass over
 * each. The digests collected for the manifest are also the source of the password, so the
 * manifest must be complete before packing starts.
 */
#include "devserver/core/DataArchive.h"

#include "Classes/Foundation/Codec/MD5.h"
#include "engine/base/Log.h"
#include "engine/platform/ZipWriter.h"

namespace devserver {

bool DataArchive::build(const std::vector<TableFile>& tables) {
    manifest_.clear();
    std::string digests;
    for (const auto& t : tables) {
        manifest_.push_back({t.name, MD5::Md5Encrypt(t.bytes, 2)});
        digests += t.name + "=" + manifest_.back().md5 + "\n";
    }
    password_ = MD5::Md5Encrypt(digests, 1);

    // The system's minizip writes password-protected entries that no reader opens, so the engine's
    // writer packs the archive.
    engine::ZipWriter zip;
    for (const auto& t : tables) {
        if (!zip.addFile("SD_" + t.name + ".json", t.bytes, password_)) {
            engine::logError("devserver: table %s cannot be packed into the data archive", t.name.c_str());
            // The manifest and password are already replaced at this point, so the caller must not
            // use the archive after false.
            return false;
        }
    }
    const std::vector<std::uint8_t> bytes = zip.finish();
    bytes_.assign(bytes.begin(), bytes.end());
    return !bytes_.empty();
}

} // namespace devserver
