/*
 * Serves a zip archive held wholly in memory: minizip walks the directory and hands over raw entry
 * bytes, while decryption, inflation and the CRC check run here. minizip reaches the bytes through
 * a set of callbacks that work on the archive's own vector, so that vector must neither move nor
 * change while the handle is open. Opening indexes the directory once into two parallel lists,
 * names and entry records, matched by position. A read by name or a full extraction then goes
 * through the same routine, which checks sizes, fetches the raw bytes, decrypts, inflates and
 * verifies before handing anything out.
 */
#include "engine/platform/ZipArchive.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ZipTraditionalCipher.h"

#include <cstring>
#include <filesystem>

#include <minizip/unzip.h>
#include <zlib.h>

namespace engine {
namespace {

// minizip reads the archive through these callbacks; the opaque pointer is the
// archive's byte vector and each opened stream keeps its own position.
struct MemoryStream {
    // Borrowed from the ZipArchive, which closes its handle before its bytes go away.
    const std::vector<std::uint8_t>* bytes;
    // Stays within 0..size, since memorySeek refuses anything beyond; memoryRead's subtraction
    // relies on that.
    std::uint64_t position;
};

// The file name is ignored, as there is just one thing to open. Modes other than plain reading get
// null, which minizip takes as a failed open. The stream returned is freed by memoryClose.
voidpf memoryOpen(voidpf opaque, const void*, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    return new MemoryStream{static_cast<const std::vector<std::uint8_t>*>(opaque), 0};
}

// Reads at most what is left: with 100 bytes, position 90 and a request for 20, it copies 10 and
// returns 10. At the end it returns 0, and minizip sees the short count.
uLong memoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* s = static_cast<MemoryStream*>(stream);
    const std::uint64_t available = s->bytes->size() - s->position;
    const uLong n = static_cast<uLong>(std::min<std::uint64_t>(size, available));
    if (n > 0) std::memcpy(buffer, s->bytes->data() + s->position, n);
    s->position += n;
    return n;
}

// The archive is read-only, so a write reports zero bytes written.
uLong memoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T memoryTell(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->position; }

// Moves the position, or returns -1 and leaves it alone when the target lies past the end. The
// offset is unsigned, so seeking from the end succeeds only with offset 0.
long memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<MemoryStream*>(stream);
    const std::uint64_t size = s->bytes->size();
    std::uint64_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
        case ZLIB_FILEFUNC_SEEK_CUR: base = s->position; break;
        case ZLIB_FILEFUNC_SEEK_END: base = size; break;
        default: return -1;
    }
    // Testing the offset alone first keeps the sum from wrapping round: both terms are then at
    // most size. With size 100 and position 90, an offset of 10 lands on the end and is allowed,
    // 11 is refused.
    if (offset > size || base + offset > size) return -1;
    s->position = base + offset;
    return 0;
}

int memoryClose(voidpf, voidpf stream) {
    delete static_cast<MemoryStream*>(stream);
    return 0;
}

// There is no error state to report; a short read shows in memoryRead's count.
int memoryError(voidpf, voidpf) { return 0; }

// TooLarge is kept apart from Damaged so that the caller can log that the data outgrew its
// declared size.
enum class Inflated { Ok, Damaged, TooLarge };

// Inflates raw deflate data, refusing to produce more than limit bytes.
Inflated inflateBounded(const std::uint8_t* data, std::size_t size, std::size_t limit, std::vector<std::uint8_t>& out) {
    z_stream stream{};
    // Negative window bits select raw deflate, without the zlib header and trailer, which is how
    // zip stores entries.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return Inflated::Damaged;
    bool tooLarge = false;
    out.clear();
    // Reserves the whole limit at once, so the caller must have bounded it; readEntryAt passes a
    // declared size already checked against maxEntrySize_.
    out.reserve(limit);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::uint8_t buffer[64 * 1024];
    int rc = Z_OK;
    // Each pass fills one 64 KiB buffer. With a limit of 100000, a first pass of 65536 bytes
    // leaves room for 34464 more; one byte beyond that ends the loop as TooLarge before it is
    // appended.
    while (rc == Z_OK) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const std::size_t produced = sizeof buffer - stream.avail_out;
        if (out.size() + produced > limit) {
            tooLarge = true;
            break;
        }
        out.insert(out.end(), buffer, buffer + produced);
        // Input used up with no output and no end marker would give inflate nothing more to work
        // on, so the loop is ended as damaged data.
        if (rc == Z_OK && produced == 0 && stream.avail_in == 0) rc = Z_DATA_ERROR; // data ends mid-stream
    }
    // Reached from every way out of the loop, so zlib's state is released on failure too.
    inflateEnd(&stream);
    if (tooLarge) return Inflated::TooLarge;
    return rc == Z_STREAM_END ? Inflated::Ok : Inflated::Damaged;
}

unzFile asUnz(void* handle) { return static_cast<unzFile>(handle); }

bool isDirectoryName(const std::string& name) { return !name.empty() && name.back() == '/'; }

} // namespace

ZipArchive::ZipArchive(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

// The handle is closed in the body, before the members are destroyed, because its stream still
// points at bytes_.
ZipArchive::~ZipArchive() {
    if (handle_ != nullptr) unzClose(asUnz(handle_));
}

// The object is on the heap before openIndex stores the address of bytes_ in the callbacks, and
// returning the pointer does not move it. On a damaged directory the half-built archive is
// destroyed here, closing its handle.
std::unique_ptr<ZipArchive> ZipArchive::openMemory(std::vector<std::uint8_t> bytes) {
    std::unique_ptr<ZipArchive> archive(new ZipArchive(std::move(bytes)));
    if (!archive->openIndex()) return nullptr;
    return archive;
}

std::unique_ptr<ZipArchive> ZipArchive::openFile(const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(filename);
    std::error_code ec;
    if (full.empty()) {
        logError("zip: archive \"%s\" not found", filename.c_str());
        return nullptr;
    }
    // Checked before reading, so an oversized file is not loaded. On an error file_size returns
    // the largest value of its type, so a file whose size cannot be found is refused here as well.
    if (std::filesystem::file_size(full, ec) > kMaxArchiveSize) {
        logError("zip: archive \"%s\" is larger than %zu bytes", full.c_str(), kMaxArchiveSize);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    if (!files->getContents(full, bytes)) return nullptr;
    std::unique_ptr<ZipArchive> archive = openMemory(std::move(bytes));
    if (!archive) logError("zip: cannot open \"%s\"", full.c_str());
    return archive;
}

bool ZipArchive::openIndex() {
    zlib_filefunc64_def io{};
    io.zopen64_file = memoryOpen;
    io.zread_file = memoryRead;
    io.zwrite_file = memoryWrite;
    io.ztell64_file = memoryTell;
    io.zseek64_file = memorySeek;
    io.zclose_file = memoryClose;
    io.zerror_file = memoryError;
    io.opaque = &bytes_;
    unzFile uf = unzOpen2_64("memory", &io);
    if (uf == nullptr) {
        logError("zip: not a zip archive, or its directory is damaged (%zu bytes)", bytes_.size());
        return false;
    }
    // Stored before the walk, so the destructor closes the handle even if the walk fails.
    handle_ = uf;

    int rc = unzGoToFirstFile(uf);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        // This first call only fetches the name's length; the second, below, fills a buffer of
        // that size. Leaving the loop by break keeps rc at UNZ_OK, which the check after the loop
        // reports as damage.
        if (unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        std::vector<char> buffer(info.size_filename + 1, '\0');
        if (unzGetCurrentFileInfo64(uf, &info, buffer.data(), static_cast<uLong>(buffer.size()), nullptr, 0, nullptr,
                                    0) != UNZ_OK) {
            break;
        }
        // Sized from the header, so a NUL inside a stored name is kept and later refused.
        std::string name(buffer.data(), info.size_filename);
        // This position lets readRaw jump straight to the entry without walking the directory
        // again.
        unz64_file_pos pos{};
        unzGetFilePos64(uf, &pos);
        Entry entry;
        entry.directoryPosition = pos.pos_in_zip_directory;
        entry.fileNumber = pos.num_of_file;
        entry.compressedSize = info.compressed_size;
        entry.uncompressedSize = info.uncompressed_size;
        entry.crc = static_cast<std::uint32_t>(info.crc);
        entry.dosDate = static_cast<std::uint32_t>(info.dosDate);
        entry.flags = static_cast<std::uint32_t>(info.flag);
        entry.method = static_cast<int>(info.compression_method);
        // Pushed together with the name: index i in entries_ and names_ must mean the same entry.
        entries_.push_back(entry);
        names_.push_back(std::move(name));
        rc = unzGoToNextFile(uf);
    }
    // Only reaching the end of the list counts as success; a partly read directory is rejected as
    // a whole.
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        logError("zip: the archive's directory is damaged after %zu entries", names_.size());
        return false;
    }
    return true;
}

bool ZipArchive::hasEntry(const std::string& name) const {
    for (const std::string& n : names_) {
        if (n == name) return true;
    }
    return false;
}

// A linear search by exact, case-sensitive name that stops at the first match.
bool ZipArchive::readEntry(const std::string& name, std::vector<std::uint8_t>& out, const std::string& password) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return readEntryAt(name, entries_[i], out, password);
    }
    logError("zip: no entry \"%s\" in the archive", name.c_str());
    return false;
}

// Cheap checks on the header come first, so nothing is allocated for an entry that is too large,
// lacks a password or uses an unknown method.
bool ZipArchive::readEntryAt(const std::string& name, const Entry& entry, std::vector<std::uint8_t>& out,
                             const std::string& password) {
    auto fail = [&name](const char* reason) {
        logError("zip: entry \"%s\": %s", name.c_str(), reason);
        return false;
    };
    if (entry.uncompressedSize > maxEntrySize_) {
        logError("zip: entry \"%s\" is %llu bytes, over the limit of %zu", name.c_str(),
                 static_cast<unsigned long long>(entry.uncompressedSize), maxEntrySize_);
        return false;
    }
    if (entry.encrypted() && password.empty()) return fail("it is encrypted and no password was given");
    if (entry.method != 0 && entry.method != Z_DEFLATED) return fail("unsupported compression method");
    // Bounds the buffer that readRaw allocates from this header field.
    if (entry.compressedSize > bytes_.size()) return fail("its compressed size exceeds the archive (damaged)");

    std::vector<std::uint8_t> raw;
    if (!readRaw(entry, raw)) return fail("cannot read its data (damaged archive)");

    std::size_t offset = 0;
    if (entry.encrypted()) {
        if (raw.size() < ZipTraditionalCipher::kHeaderSize)
            return fail("its encryption header is cut short (damaged data)");
        ZipTraditionalCipher cipher(password);
        // Header and data are decrypted in one run, because the header's bytes also stir the keys
        // that the data depends on.
        cipher.decrypt(raw.data(), raw.size());
        // The header's last byte repeats part of the CRC (or of the time when sizes follow the data).
        const std::uint8_t check = (entry.flags & 8u) != 0 ? static_cast<std::uint8_t>(entry.dosDate >> 8)
                                                           : static_cast<std::uint8_t>(entry.crc >> 24);
        // One byte can match by chance, so a wrong password may pass here; the inflate, size and
        // CRC checks below then catch it, hence their double wording.
        if (raw[ZipTraditionalCipher::kHeaderSize - 1] != check) return fail("wrong password (or damaged data)");
        offset = ZipTraditionalCipher::kHeaderSize;
    }

    const std::string wrongPasswordOr = entry.encrypted() ? "wrong password or damaged data" : "damaged data";
    std::vector<std::uint8_t> bytes;
    const auto expected = static_cast<std::size_t>(entry.uncompressedSize);
    if (entry.method == 0) {
        // A stored entry is taken as it is, minus the encryption header: 17 raw bytes of an
        // encrypted entry give 12 of header and 5 of content.
        bytes.assign(raw.begin() + static_cast<std::ptrdiff_t>(offset), raw.end());
    } else {
        switch (inflateBounded(raw.data() + offset, raw.size() - offset, expected, bytes)) {
            case Inflated::Ok: break;
            case Inflated::TooLarge: return fail("it inflates past its declared size (damaged data)");
            case Inflated::Damaged: return fail(("cannot inflate it (" + wrongPasswordOr + ")").c_str());
        }
    }
    if (bytes.size() != expected) return fail(("its size differs from the header (" + wrongPasswordOr + ")").c_str());
    if (crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())) != entry.crc) {
        return fail(("checksum mismatch (" + wrongPasswordOr + ")").c_str());
    }
    // Assigned only after all checks have passed, which keeps the caller's buffer untouched on
    // failure.
    out = std::move(bytes);
    return true;
}

bool ZipArchive::readRaw(const Entry& entry, std::vector<std::uint8_t>& raw) {
    unzFile uf = asUnz(handle_);
    unz64_file_pos pos{entry.directoryPosition, entry.fileNumber};
    int method = 0;
    int level = 0;
    // The final 1 asks minizip for raw bytes, so it neither inflates nor needs a password. The
    // method and level it fills in are not used.
    if (unzGoToFilePos64(uf, &pos) != UNZ_OK || unzOpenCurrentFile2(uf, &method, &level, 1) != UNZ_OK) return false;
    raw.resize(static_cast<std::size_t>(entry.compressedSize));
    std::size_t got = 0;
    while (got < raw.size()) {
        // Reads go in pieces of at most 1 MiB, so the count fits minizip's unsigned length and int
        // result.
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(raw.size() - got, 1u << 20));
        int n = unzReadCurrentFile(uf, raw.data() + got, chunk);
        // Zero means the data ended early and a negative value is an error; both leave got short,
        // and the function returns false after closing the entry.
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    unzCloseCurrentFile(uf);
    return got == raw.size();
}

std::string ZipArchive::targetPathInside(const std::string& directory, const std::string& entryName) {
    if (!FileUtils::isSafeRelativePath(entryName)) {
        logError("zip: entry name refused for extraction");
        return {};
    }
    // Adds a slash only where one is needed: "data" and "data/" both give "data/a.txt". An empty
    // directory leaves the entry name relative.
    std::string target = directory;
    if (!target.empty() && target.back() != '/') target.push_back('/');
    return target + entryName;
}

ZipArchive::ExtractReport ZipArchive::extractTo(const std::string& directory, const std::string& password) {
    ExtractReport report;
    FileUtils* files = FileUtils::getInstance();
    // Without the target directory nothing can be written, so every name is reported as failed.
    if (!files->createDirectory(directory)) {
        report.failed = names_;
        return report;
    }
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const std::string& name = names_[i];
        const std::string target = targetPathInside(directory, name);
        if (target.empty()) {
            report.refused.push_back(name);
            continue;
        }
        if (isDirectoryName(name)) {
            if (files->createDirectory(target)) {
                ++report.directories;
            } else {
                report.failed.push_back(name);
            }
            continue;
        }
        std::vector<std::uint8_t> bytes;
        const std::string parent = std::filesystem::path(target).parent_path().string();
        // Reads by index, so a repeated name is read from its own record each time. The parent
        // directory is made only after the entry has been read and verified, and is needed because
        // an archive may list a file without listing its directory.
        if (!readEntryAt(name, entries_[i], bytes, password) || !files->createDirectory(parent) ||
            !files->writeDataToFile(bytes, target)) {
            report.failed.push_back(name);
            continue;
        }
        ++report.files;
    }
    if (!report.ok()) {
        logError("zip: extracted %zu files into \"%s\"; %zu entries refused, %zu failed", report.files,
                 directory.c_str(), report.refused.size(), report.failed.size());
    }
    return report;
}

} // namespace engine
