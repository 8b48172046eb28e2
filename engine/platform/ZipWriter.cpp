/*
 * Builds a classic zip archive in memory. Adding an entry compresses and optionally encrypts its
 * contents, then appends a local header, the name and the data to one growing body while a
 * matching record is kept for later. Finishing copies that body and writes the central directory
 * and the end record behind it from those records. An entry that is refused leaves both the body
 * and the records as they were.
 */
#include "engine/platform/ZipWriter.h"

#include "engine/base/Log.h"
#include "engine/platform/ZipTraditionalCipher.h"

#include <limits>

#include <openssl/rand.h>
#include <zlib.h>

namespace engine {
namespace {

// put32 writes the low byte first, so this appears in the archive as 50 4b 03 04, the familiar
// "PK" mark.
constexpr std::uint32_t kLocalSignature = 0x04034b50u;
constexpr std::uint32_t kCentralSignature = 0x02014b50u;
constexpr std::uint32_t kEndSignature = 0x06054b50u;
constexpr std::uint16_t kVersion = 20;
// The high byte 3 names Unix as the host, which tells readers to take file modes from the top half
// of the external attributes.
constexpr std::uint16_t kMadeByUnix = (3u << 8) | kVersion;
// 1 January 1980, 00:00: fixed so that equal inputs give equal archives.
constexpr std::uint16_t kDosTime = 0;
// Month in bits 5 to 8 and day in the low five bits; the year counts from 1980, so it is 0 here.
constexpr std::uint16_t kDosDate = (1u << 5) | 1u;
constexpr std::uint32_t kMax32 = std::numeric_limits<std::uint32_t>::max();

// Writes the low 16 bits, low byte first: 0x1234 becomes 34 12. Higher bits are dropped, so
// callers must pass values that fit.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffffu);
    put16(out, v >> 16);
}

// Deflates in a single call: the output is sized by deflateBound, which leaves room for the worst
// case, and then cut to the bytes really produced. Raw deflate matches what ZipArchive inflates.
bool deflateRaw(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    out.resize(deflateBound(&stream, static_cast<uLong>(size)));
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return rc == Z_STREAM_END;
}

} // namespace

bool ZipWriter::addFile(const std::string& name, const void* data, std::size_t size, std::string_view password,
                        Method method) {
    // The name length and entry count go into 16-bit fields and the size into a 32-bit one.
    // Checking here also keeps the later narrowing casts from losing bits.
    if (name.empty() || name.size() > 0xffffu || size >= kMax32 || central_.size() >= 0xffffu) {
        logError("zip writer: entry \"%s\" does not fit a classic zip archive", name.c_str());
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::vector<std::uint8_t> payload;
    if (method == Method::Deflated) {
        if (!deflateRaw(bytes, size, payload)) {
            logError("zip writer: cannot deflate \"%s\"", name.c_str());
            return false;
        }
    } else {
        payload.assign(bytes, bytes + size);
    }

    CentralRecord record{};
    record.name = name;
    record.method = method == Method::Deflated ? Z_DEFLATED : 0;
    // Taken over the plain, uncompressed data, since a reader checks it after decrypting and
    // inflating.
    record.crc = static_cast<std::uint32_t>(crc32(0L, bytes, static_cast<uInt>(size)));
    record.uncompressedSize = static_cast<std::uint32_t>(size);
    // A regular file with mode rw-r--r--, placed in the upper 16 bits.
    record.externalAttributes = 0100644u << 16;
    if (!password.empty()) {
        std::vector<std::uint8_t> sealed(ZipTraditionalCipher::kHeaderSize);
        // Ten random bytes open the 12-byte header, so the same file and password encrypt
        // differently each time. The last two bytes come from the CRC.
        if (RAND_bytes(sealed.data(), static_cast<int>(sealed.size() - 2)) != 1) {
            logError("zip writer: no random bytes for \"%s\"", name.c_str());
            return false;
        }
        sealed[10] = static_cast<std::uint8_t>(record.crc >> 16);
        // The check byte that ZipArchive compares after decryption. Flag bit 3 is left clear, so
        // the reader expects the CRC's top byte and not the time's.
        sealed[11] = static_cast<std::uint8_t>(record.crc >> 24);
        sealed.insert(sealed.end(), payload.begin(), payload.end());
        // One cipher runs over header and payload together, so the random header changes the
        // keystream for the data. Compression comes first, because encrypted bytes hardly shrink.
        ZipTraditionalCipher(password).encrypt(sealed.data(), sealed.size());
        payload = std::move(sealed);
        record.flags |= 1u;
    }
    return append(std::move(record), payload);
}

bool ZipWriter::addFile(const std::string& name, std::string_view contents, std::string_view password, Method method) {
    return addFile(name, contents.data(), contents.size(), password, method);
}

// The trailing slash is what marks a directory, so "maps" is stored as "maps/". The entry has no
// data, and its method, CRC and sizes stay zero.
bool ZipWriter::addDirectory(std::string name) {
    if (name.empty() || name.back() != '/') name.push_back('/');
    CentralRecord record{};
    record.name = std::move(name);
    // Unix directory mode rwxr-xr-x in the upper half, the DOS directory attribute 0x10 in the
    // lower.
    record.externalAttributes = (040755u << 16) | 0x10u;
    return append(std::move(record), {});
}

// From "version needed" to the name length: the same in the local and the central header.
void ZipWriter::putSharedFields(std::vector<std::uint8_t>& out, const CentralRecord& r) {
    put16(out, kVersion);
    put16(out, r.flags);
    put16(out, r.method);
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, r.crc);
    put32(out, r.compressedSize);
    put32(out, r.uncompressedSize);
    put16(out, static_cast<std::uint32_t>(r.name.size()));
}

bool ZipWriter::append(CentralRecord record, const std::vector<std::uint8_t>& payload) {
    // The 30 is the fixed part of a local header: 4 bytes of signature, 24 of shared fields and 2
    // of extra-field length. The limit keeps sizes and offsets within 32 bits.
    if (payload.size() >= kMax32 || body_.size() + payload.size() + 30 + record.name.size() >= kMax32) {
        logError("zip writer: the archive would exceed 4 GiB at \"%s\"", record.name.c_str());
        return false;
    }
    record.compressedSize = static_cast<std::uint32_t>(payload.size());
    // Must be taken before anything is appended, as it is where this entry's local header starts.
    record.localOffset = static_cast<std::uint32_t>(body_.size());
    put32(body_, kLocalSignature);
    putSharedFields(body_, record);
    put16(body_, 0); // extra field
    body_.insert(body_.end(), record.name.begin(), record.name.end());
    body_.insert(body_.end(), payload.begin(), payload.end());
    // Moved last, because the header and name above are still written from the record.
    central_.push_back(std::move(record));
    return true;
}

// Works on a copy of the body, so more entries can be added afterwards and finish called again.
std::vector<std::uint8_t> ZipWriter::finish() const {
    std::vector<std::uint8_t> out = body_;
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    for (const CentralRecord& r : central_) {
        put32(out, kCentralSignature);
        put16(out, kMadeByUnix);
        putSharedFields(out, r);
        put16(out, 0); // extra field
        put16(out, 0); // comment
        put16(out, 0); // disk
        put16(out, 0); // internal attributes
        put32(out, r.externalAttributes);
        put32(out, r.localOffset);
        out.insert(out.end(), r.name.begin(), r.name.end());
    }
    const auto directorySize = static_cast<std::uint32_t>(out.size() - directoryOffset);
    put32(out, kEndSignature);
    // This disk's number and the directory's first disk are both 0, as the archive is a single
    // piece; for the same reason the entry count below is written twice, for this disk and in
    // total.
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(central_.size()));
    put16(out, static_cast<std::uint32_t>(central_.size()));
    put32(out, directorySize);
    put32(out, directoryOffset);
    // Length of the archive comment: none follows, so the end record closes the file.
    put16(out, 0);
    return out;
}

} // namespace engine
