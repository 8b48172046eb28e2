#pragma once
// Reading zip archives (minizip over zlib): the data update's "sd.zip".
//
// An archive is opened from bytes in memory or from a file (read whole, found
// through FileUtils). Entry names are listed in the archive's order, exactly
// as stored, so a caller can check them before building paths from them.
// Entries may be stored or deflated, and encrypted with the traditional zip
// password scheme. minizip supplies the directory and each entry's raw bytes;
// decryption (the system's minizip is built without it), inflation and the
// CRC check are done here, so every limit is enforced in one place. Every failure (not an archive, a damaged directory, a
// missing entry, a wrong or absent password, damaged data, an entry larger
// than the limit) is a false or null return with a logged reason.
//
// An entry is read only while the inflated size stays within the limit, so a
// small archive cannot unpack into gigabytes; the size written in the archive
// is checked first and the real size again while inflating.
//
// One archive object is used from one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ZipArchive {
public:
    static constexpr std::size_t kDefaultMaxEntrySize = 64u << 20;
    // Larger files are refused before they are read.
    static constexpr std::size_t kMaxArchiveSize = 512u << 20;

    static std::unique_ptr<ZipArchive> openMemory(std::vector<std::uint8_t> bytes);
    static std::unique_ptr<ZipArchive> openFile(const std::string& filename);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Names in archive order; directories end in '/'. A repeated name is listed
    // each time; reading by name takes its first entry.
    const std::vector<std::string>& entryNames() const { return names_; }
    bool hasEntry(const std::string& name) const;

    void setMaxEntrySize(std::size_t bytes) { maxEntrySize_ = bytes; }
    std::size_t maxEntrySize() const { return maxEntrySize_; }

    // Reads the entry's whole contents into out (left untouched on failure).
    // The password is used only for encrypted entries.
    bool readEntry(const std::string& name, std::vector<std::uint8_t>& out, const std::string& password = {});

    // directory + entry name, or "" (logged) when the name is not a safe
    // relative path: "..", absolute names, backslashes and NUL are refused.
    static std::string targetPathInside(const std::string& directory, const std::string& entryName);

    struct ExtractReport {
        std::size_t files = 0;
        std::size_t directories = 0;
        std::vector<std::string> refused; // hostile names, never written
        std::vector<std::string> failed; // unreadable entries or failed writes
        bool ok() const { return refused.empty() && failed.empty(); }
    };
    // Writes every entry under the directory (created when missing), each file
    // atomically through FileUtils. Refused and failed entries are skipped and
    // reported; the others are still extracted.
    ExtractReport extractTo(const std::string& directory, const std::string& password = {});

private:
    struct Entry {
        std::uint64_t directoryPosition = 0;
        std::uint64_t fileNumber = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t uncompressedSize = 0;
        std::uint32_t crc = 0;
        std::uint32_t dosDate = 0;
        std::uint32_t flags = 0;
        int method = 0;
        bool encrypted() const { return (flags & 1u) != 0; }
    };

    explicit ZipArchive(std::vector<std::uint8_t> bytes);
    bool openIndex();
    bool readEntryAt(const std::string& name, const Entry& entry, std::vector<std::uint8_t>& out,
                     const std::string& password);
    // The entry's stored bytes, still compressed and encrypted.
    bool readRaw(const Entry& entry, std::vector<std::uint8_t>& raw);

    std::vector<std::uint8_t> bytes_;
    void* handle_ = nullptr;
    std::vector<std::string> names_;
    std::vector<Entry> entries_;
    std::size_t maxEntrySize_ = kDefaultMaxEntrySize;
};

} // namespace engine
