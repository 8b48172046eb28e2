#include "devserver/core/DataArchive.h"

#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "Classes/Foundation/Codec/MD5.h"
#include "engine/base/Log.h"

namespace devserver {

namespace {

// minizip writes to files; the archive goes through a private temporary file removed at once.
class TempFile {
public:
    TempFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm_devserver_XXXXXX").string();
        int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            path_ = pattern;
        }
    }
    ~TempFile() {
        if (!path_.empty()) std::remove(path_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool addEntry(zipFile zip, const TableFile& table, const std::string& password) {
    zip_fileinfo info{};
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    info.tmz_date = {static_cast<uInt>(local.tm_sec), static_cast<uInt>(local.tm_min),
                     static_cast<uInt>(local.tm_hour), static_cast<uInt>(local.tm_mday),
                     static_cast<uInt>(local.tm_mon), static_cast<uInt>(local.tm_year + 1900)};
    const auto* data = reinterpret_cast<const Bytef*>(table.bytes.data());
    const uLong crc = crc32(0L, data, static_cast<uInt>(table.bytes.size()));
    const std::string name = "SD_" + table.name + ".json";
    if (zipOpenNewFileInZip3_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_BEST_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                password.c_str(), crc, 0) != ZIP_OK) {
        return false;
    }
    const bool written = zipWriteInFileInZip(zip, data, static_cast<unsigned>(table.bytes.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

} // namespace

bool DataArchive::build(const std::vector<TableFile>& tables) {
    manifest_.clear();
    std::string digests;
    for (const auto& t : tables) {
        manifest_.push_back({t.name, MD5::Md5Encrypt(t.bytes, 2)});
        digests += t.name + "=" + manifest_.back().md5 + "\n";
    }
    password_ = MD5::Md5Encrypt(digests, 1);

    TempFile temp;
    zipFile zip = temp.path().empty() ? nullptr : zipOpen64(temp.path().c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        engine::logError("devserver: cannot create the data archive");
        return false;
    }
    bool ok = true;
    for (const auto& t : tables) ok = ok && addEntry(zip, t, password_);
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok) {
        engine::logError("devserver: writing the data archive failed");
        return false;
    }
    std::ifstream in(temp.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    bytes_ = bytes.str();
    return !bytes_.empty();
}

} // namespace devserver
