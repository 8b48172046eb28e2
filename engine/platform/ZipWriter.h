#pragma once
// Builds a zip archive in memory: stored or deflated entries, optionally
// encrypted with the traditional zip password scheme, readable by ZipArchive
// and by common zip tools. The dev server packs the data archive with it and
// the tests make their fixtures with it. (The system's minizip writes
// encrypted entries that no reader can open, so it is not used for them.)
//
// Limits of the classic format: no entry or archive over 4 GiB, at most 65535
// entries; addFile refuses what would exceed them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ZipWriter {
public:
    enum class Method { Stored, Deflated };

    // Names are stored as given (the tests write hostile ones on purpose).
    bool addFile(const std::string& name, const void* data, std::size_t size, std::string_view password = {},
                 Method method = Method::Deflated);
    bool addFile(const std::string& name, std::string_view contents, std::string_view password = {},
                 Method method = Method::Deflated);
    // A directory entry; a '/' is appended when missing.
    bool addDirectory(std::string name);

    // The archive's bytes: the entries written so far and their directory.
    std::vector<std::uint8_t> finish() const;
    std::size_t entryCount() const { return central_.size(); }

private:
    struct CentralRecord {
        std::string name;
        std::uint16_t flags;
        std::uint16_t method;
        std::uint32_t crc;
        std::uint32_t compressedSize;
        std::uint32_t uncompressedSize;
        std::uint32_t externalAttributes;
        std::uint32_t localOffset;
    };

    static void putSharedFields(std::vector<std::uint8_t>& out, const CentralRecord& record);
    bool append(CentralRecord record, const std::vector<std::uint8_t>& payload);

    std::vector<std::uint8_t> body_;
    std::vector<CentralRecord> central_;
};

} // namespace engine
