/*
 * Exercises ZipArchive on archives that come from three sources: the project's own ZipWriter,
 * minizip's writer and a fixed dump made by another tool. An archive is opened from bytes or from
 * a file, which gives null on failure, and its entries are then listed, read into a buffer or
 * extracted below a directory. A failure shows both in the result and in a log line, so the
 * failure checks pair a LogCapture with a fragment of the expected reason. Some archives are
 * altered after they were built, to reach errors that a correct writer does not produce.
 */
#include "PlatformFixture.h"

#include "engine/base/Log.h"
#include "engine/platform/ZipArchive.h"
#include "engine/platform/ZipWriter.h"

#include <gtest/gtest.h>

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

namespace {

using engine::ZipArchive;
using engine::ZipWriter;

// A fluent front on ZipWriter for fixtures.
class ZipBuilder {
public:
    using Method = ZipWriter::Method;
    // Returns the builder so that calls can be chained in archive order. The check is EXPECT and
    // not ASSERT because ASSERT can only be used in a function that returns void. An empty
    // password leaves the entry unencrypted.
    ZipBuilder& add(const std::string& name, const std::string& contents, const std::string& password = {},
                    Method method = Method::Deflated) {
        EXPECT_TRUE(writer_.addFile(name, contents, password, method));
        return *this;
    }
    ZipBuilder& addDirectory(const std::string& name) {
        EXPECT_TRUE(writer_.addDirectory(name));
        return *this;
    }
    std::vector<std::uint8_t> build() const { return writer_.finish(); }

private:
    ZipWriter writer_;
};

// Made by Info-ZIP's zip 3.0 with -P "sd-pass" (sizes after the data, so the
// password check byte comes from the time): deflated.json deflated, stored.txt stored.
std::vector<std::uint8_t> infoZipEncrypted() {
    static const char hex[] =
        "504b030414000900080084239a5de0c8d6b51b000000250000000d0000006465666c617465642e6a736f6eeea6078df7"
        "192f74e53cbcc06bf4ff435b7b722c5d1f5432952206504b0708e0c8d6b51b00000025000000504b03040a0009000000"
        "84239a5da8a0c91f190000000d0000000a00000073746f7265642e74787439850c7995a972c3de5c38ca265a7edb26c1"
        "c40b768abdaf0b504b0708a8a0c91f190000000d000000504b01021e0314000900080084239a5de0c8d6b51b00000025"
        "0000000d0000000000000001000000a481000000006465666c617465642e6a736f6e504b01021e030a00090000008423"
        "9a5da8a0c91f190000000d0000000a0000000000000000000000a4815600000073746f7265642e747874504b05060000"
        "00000200020073000000a70000000000";
    std::vector<std::uint8_t> bytes;
    const std::string digits = hex;
    // Each step turns two digits into one byte: i = 2 reads digits 2 and 3 and yields the second
    // byte. The bound i + 1 keeps the pair inside the string.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// An unencrypted archive written by minizip's own writer.
std::vector<std::uint8_t> minizipArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    // The archive is written to a real file and read back into the returned vector while dir is
    // still in scope, so the caller does not depend on the temporary directory.
    platform_test::TempDir dir;
    const std::string path = dir / "minizip.zip";
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(zf, nullptr);
    for (const auto& [name, contents] : entries) {
        zip_fileinfo info{};
        // The entries are deflated at the default level, without extra fields or a comment; the
        // final 0 leaves out the zip64 block in the local header.
        EXPECT_EQ(zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zf, contents.data(), static_cast<unsigned>(contents.size()));
        zipCloseFileInZip(zf);
    }
    // The central directory is written on closing, so the file is complete only after this call
    // and must not be read earlier.
    zipClose(zf, nullptr);
    const std::string raw = platform_test::readRaw(path);
    return std::vector<std::uint8_t>(raw.begin(), raw.end());
}

const std::string kHero = R"([{"id":1,"name":"hero"}])";
const std::string kSkill = R"([{"id":7,"script":"fire"}])";
// Stored without compression or password, this text appears byte for byte in the archive, which is
// how flipByteOf() finds it.
const std::string kStored = "HELLO-STORED-CONTENT";
const std::string kPassword = "sd-pass";

// Joins 50000 numbers into nearly 200,000 digits, starting 0, 7919, 5831 (15838 % 10007). The
// result is the same on each call, so a test can call it again for the expected text. The largest
// product, 49999 * 7919, is about 396 million and fits an int.
std::string big() {
    std::string s;
    for (int i = 0; i < 50000; ++i) s += std::to_string(i * 7919 % 10007);
    return s;
}

// Covers a directory, deflated and stored entries, both again with a password, and one long entry.
// The order of the calls matters, as the listing test compares the names in this sequence.
std::vector<std::uint8_t> sampleArchive() {
    return ZipBuilder()
        .addDirectory("data/")
        .add("data/SD_Hero.json", kHero)
        .add("readme.txt", kStored, {}, ZipBuilder::Method::Stored)
        .add("data/SD_Skill.json", kSkill, kPassword)
        .add("secret.txt", kStored, kPassword, ZipBuilder::Method::Stored)
        .add("big.txt", big())
        .build();
}

std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ZipArchiveTest : public platform_test::PlatformTest {};

TEST_F(ZipArchiveTest, ListsEntriesInArchiveOrder) {
    auto archive = ZipArchive::openMemory(sampleArchive());
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->entryNames(),
              (std::vector<std::string>{"data/", "data/SD_Hero.json", "readme.txt", "data/SD_Skill.json", "secret.txt",
                                        "big.txt"}));
    EXPECT_TRUE(archive->hasEntry("readme.txt"));
    // The directory is stored as "data/", and a lookup without the slash does not match it.
    EXPECT_FALSE(archive->hasEntry("data"));
}

TEST_F(ZipArchiveTest, ReadsArchivesWrittenByOtherTools) {
    auto infoZip = ZipArchive::openMemory(infoZipEncrypted());
    ASSERT_NE(infoZip, nullptr);
    EXPECT_EQ(infoZip->entryNames(), (std::vector<std::string>{"deflated.json", "stored.txt"}));
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(infoZip->readEntry("deflated.json", out, kPassword));
    EXPECT_EQ(text(out), R"([{"id":1},{"id":1},{"id":1},{"id":1}])");
    // out still holds the JSON of the previous read, so the comparison below also shows that a
    // read replaces the buffer and does not append to it.
    ASSERT_TRUE(infoZip->readEntry("stored.txt", out, kPassword));
    EXPECT_EQ(text(out), "stored-secret");
    engine::LogCapture log;
    // Only the last letter differs from the right password. The archive bytes are fixed, so the
    // outcome does not vary between runs.
    EXPECT_FALSE(infoZip->readEntry("stored.txt", out, "sd-pasx"));
    EXPECT_TRUE(log.contains("wrong password"));

    auto minizip = ZipArchive::openMemory(minizipArchive({{"data/SD_Hero.json", kHero}, {"big.txt", big()}}));
    ASSERT_NE(minizip, nullptr);
    ASSERT_TRUE(minizip->readEntry("big.txt", out));
    EXPECT_EQ(text(out), big());
}

struct ReadCase {
    const char* name;
    std::string entry;
    std::string password;
    bool ok;
    std::string expected; // contents when ok, else a fragment of the logged reason
};

TEST_F(ZipArchiveTest, ReadsEntriesWithAndWithoutPasswordFromMemoryAndFile) {
    // A missing password and a wrong one must give different reasons. A password for a plain entry
    // is ignored, a directory entry reads as empty with success, and names are compared with their
    // case.
    const ReadCase cases[] = {
        {"deflated", "data/SD_Hero.json", "", true, kHero},
        {"stored", "readme.txt", "", true, kStored},
        {"password ignored when not encrypted", "readme.txt", "anything", true, kStored},
        {"encrypted deflated", "data/SD_Skill.json", kPassword, true, kSkill},
        {"encrypted stored", "secret.txt", kPassword, true, kStored},
        {"larger than one read buffer", "big.txt", "", true, big()},
        {"directory entry", "data/", "", true, ""},
        {"wrong password, deflated", "data/SD_Skill.json", "sd-pasS", false, "wrong password"},
        {"wrong password, stored", "secret.txt", "nope", false, "wrong password"},
        {"no password", "secret.txt", "", false, "no password was given"},
        {"missing entry", "data/SD_None.json", "", false, "no entry \"data/SD_None.json\""},
        {"name differs in case", "README.TXT", "", false, "no entry"},
    };
    ASSERT_TRUE(files().createDirectory("data"));
    ASSERT_TRUE(files().writeDataToFile(sampleArchive(), "data/sd.zip"));
    auto fromFile = ZipArchive::openFile("data/sd.zip");
    auto fromMemory = ZipArchive::openMemory(sampleArchive());
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromMemory, nullptr);
    // The same table runs against both sources, so reading from a file and from memory must agree
    // in contents, results and messages.
    for (ZipArchive* archive : {fromFile.get(), fromMemory.get()}) {
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(c.name);
            engine::LogCapture log;
            // The old contents tell the two outcomes apart: success has to replace them, even with
            // nothing for the directory entry, and failure has to leave them untouched.
            std::vector<std::uint8_t> out{'o', 'l', 'd'};
            EXPECT_EQ(archive->readEntry(c.entry, out, c.password), c.ok);
            if (c.ok) {
                EXPECT_EQ(text(out), c.expected);
                EXPECT_TRUE(log.lines().empty());
            } else {
                EXPECT_EQ(text(out), "old");
                // On a mismatch the last logged line is printed. The empty() test comes first
                // because back() must not be called on an empty list.
                EXPECT_TRUE(log.contains(c.expected)) << (log.lines().empty() ? "" : log.lines().back());
            }
        }
    }
}

// Changes the fourth byte of the first match, so the needle needs at least four bytes. For
// kStored, the second L (0x4c) becomes l (0x6c). The length stays the same, which leaves the
// checksum as the only sign of the change.
void flipByteOf(std::vector<std::uint8_t>& bytes, const std::string& needle) {
    auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    ASSERT_NE(it, bytes.end());
    *(it + 3) ^= 0x20;
}

// Rewrites the uncompressed size that both headers give the first entry, as a zip bomb would.
void shrinkDeclaredSize(std::vector<std::uint8_t>& bytes, std::uint32_t size) {
    // Both headers get the same false size, so comparing one with the other reveals nothing and
    // the lie shows only once the data is inflated.
    const std::pair<std::array<std::uint8_t, 4>, std::ptrdiff_t> fields[] = {
        {{0x50, 0x4b, 0x03, 0x04}, 22}, // local header
        {{0x50, 0x4b, 0x01, 0x02}, 24}, // central directory
    };
    for (const auto& [signature, offset] : fields) {
        auto it = std::search(bytes.begin(), bytes.end(), signature.begin(), signature.end());
        ASSERT_NE(it, bytes.end());
        // Copies the four bytes in the machine's own order, which matches the little-endian zip
        // field on a little-endian host.
        std::memcpy(&*(it + offset), &size, sizeof size);
    }
}

TEST_F(ZipArchiveTest, DamagedArchivesAndEntriesAreLoggedFailures) {
    const std::vector<std::uint8_t> good = sampleArchive();
    struct OpenCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // A zip is found through the directory at its end, so both cuts take away what opening needs.
    // The end record has 22 bytes when there is no archive comment; dropping 30 removes it and 8
    // bytes before it.
    const OpenCase unopenable[] = {
        {"empty", {}},
        {"not a zip", std::vector<std::uint8_t>(4096, 0x5a)},
        {"cut in half", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"directory cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 30)},
    };
    for (const OpenCase& c : unopenable) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_EQ(ZipArchive::openMemory(c.bytes), nullptr);
        EXPECT_TRUE(log.contains("zip:"));
    }

    std::vector<std::uint8_t> damagedStored = good;
    flipByteOf(damagedStored, kStored);
    std::vector<std::uint8_t> damagedDeflate = ZipBuilder().add("a.txt", std::string(20000, 'a') + big()).build();
    // The fixed header takes 30 bytes and "a.txt" 5, so without an extra field the data starts at
    // 35 and index 75 is its 41st byte.
    damagedDeflate[30 + 5 + 40] ^= 0xff; // inside the compressed data, after the local header and name
    std::vector<std::uint8_t> lyingSize = ZipBuilder().add("bomb.txt", std::string(100000, 'b')).build();
    // The header now promises 10 bytes while the data inflates to 100000, so the reader has to
    // stop on its own count.
    shrinkDeclaredSize(lyingSize, 10);

    struct EntryCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string entry;
        const char* reason;
    };
    const EntryCase damaged[] = {
        {"stored data changed", damagedStored, "readme.txt", "checksum mismatch"},
        {"deflated data changed", damagedDeflate, "a.txt", "damaged"},
        {"declared size smaller than the data", lyingSize, "bomb.txt", "inflates past its declared size"},
    };
    for (const EntryCase& c : damaged) {
        SCOPED_TRACE(c.name);
        // These archives still open, as their directories can be read; the damage comes to light
        // only when the entry is read.
        auto archive = ZipArchive::openMemory(c.bytes);
        ASSERT_NE(archive, nullptr);
        engine::LogCapture log;
        std::vector<std::uint8_t> out;
        EXPECT_FALSE(archive->readEntry(c.entry, out));
        // Bytes inflated before the error was found must not reach the caller.
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(log.contains(c.reason)) << (log.lines().empty() ? "" : log.lines().back());
    }
}

TEST_F(ZipArchiveTest, EntriesOverTheSizeLimitAreRefused) {
    auto archive = ZipArchive::openMemory(
        ZipBuilder().add("exact.txt", std::string(1000, 'e')).add("over.txt", std::string(1001, 'o')).build());
    ASSERT_NE(archive, nullptr);
    // The limit is inclusive: 1000 bytes pass and 1001 are refused.
    archive->setMaxEntrySize(1000);
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(archive->readEntry("exact.txt", out));
    EXPECT_EQ(out.size(), 1000u);
    engine::LogCapture log;
    EXPECT_FALSE(archive->readEntry("over.txt", out));
    EXPECT_TRUE(log.contains("over the limit of 1000"));
}

TEST_F(ZipArchiveTest, ExtractionWritesOnlyInsideTheDirectory) {
    // One directory and three files are to be written. The other four names climb out with "..",
    // use backslashes or are absolute, and each has to be refused without stopping the entries
    // after it.
    const std::vector<std::uint8_t> bytes = ZipBuilder()
                                                .addDirectory("sub/")
                                                .add("SD_Hero.json", kHero)
                                                .add("../evil.txt", "x")
                                                .add(root_ / "absolute.txt", "x")
                                                .add("sub\\..\\..\\win.txt", "x")
                                                .add("sub/../../evil2.txt", "x")
                                                .add("deep/er/SD_Skill.json", kSkill, kPassword)
                                                .add("sub/locked.txt", kStored, kPassword)
                                                .build();
    auto archive = ZipArchive::openMemory(bytes);
    ASSERT_NE(archive, nullptr);
    const std::string dataDir = writable_ + "data/";

    engine::LogCapture log;
    ZipArchive::ExtractReport report = archive->extractTo(dataDir, kPassword);
    EXPECT_EQ(report.files, 3u);
    // Only "sub/" counts. The folders of "deep/er/SD_Skill.json" have no entries of their own, so
    // they are created for the file without being reported.
    EXPECT_EQ(report.directories, 1u);
    EXPECT_EQ(report.refused,
              (std::vector<std::string>{"../evil.txt", root_ / "absolute.txt", "sub\\..\\..\\win.txt",
                                        "sub/../../evil2.txt"}));
    EXPECT_TRUE(report.failed.empty());
    // Refused names alone make the report not ok, even though no entry failed.
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(log.contains("contains \"..\""));
    EXPECT_TRUE(log.contains("is absolute"));
    EXPECT_TRUE(log.contains("backslash"));

    EXPECT_EQ(platform_test::readRaw(dataDir + "SD_Hero.json"), kHero);
    EXPECT_EQ(platform_test::readRaw(dataDir + "deep/er/SD_Skill.json"), kSkill);
    EXPECT_EQ(platform_test::readRaw(dataDir + "sub/locked.txt"), kStored);
    // From data/, "../evil.txt" would land in writable_ and the absolute name directly in root_,
    // so both directories are listed. This has to happen before the second extraction, which adds
    // a directory to root_.
    EXPECT_EQ(platform_test::listDirectory(root_.path()), (std::vector<std::string>{"writable"}));
    EXPECT_EQ(platform_test::listDirectory(writable_), (std::vector<std::string>{"data"}));

    // Without the password the encrypted entries fail and the rest is still written.
    ZipArchive::ExtractReport again = archive->extractTo(root_ / "second", "");
    // Only SD_Hero.json has a harmless name and no password.
    EXPECT_EQ(again.files, 1u);
    EXPECT_EQ(again.failed, (std::vector<std::string>{"deep/er/SD_Skill.json", "sub/locked.txt"}));
}

TEST(ZipArchivePaths, TargetsAreJoinedOnlyForSafeNames) {
    // With or without a slash at the end of the directory, exactly one slash joins the two parts.
    // A slash at the end of the entry name is kept, which marks a directory.
    EXPECT_EQ(ZipArchive::targetPathInside("/w/data", "SD_Hero.json"), "/w/data/SD_Hero.json");
    EXPECT_EQ(ZipArchive::targetPathInside("/w/data/", "sub/"), "/w/data/sub/");
    engine::LogCapture log;
    EXPECT_EQ(ZipArchive::targetPathInside("/w/data/", "../x"), "");
    // The explicit length 3 keeps the NUL in the name. Passed on as a C string, such a path would
    // end after the "a".
    EXPECT_EQ(ZipArchive::targetPathInside("/w/data/", std::string("a\0b", 3)), "");
    EXPECT_EQ(log.count("refused"), 4u);
}

} // namespace
