/*
 * Checks how file names are resolved, read, written and removed. A relative name is looked up in
 * the writable directory first and then along the search paths, and the answer is cached, so many
 * tests change the disk directly and then see whether the cache notices. Writes must replace a
 * file whole, even from several threads, and leave no temporary file behind. The last tests cover
 * removals that must be refused and the check for safe relative paths.
 */
#include "PlatformFixture.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

namespace {

using engine::FileUtils;
using platform_test::listDirectory;
using platform_test::readRaw;
using platform_test::writeRaw;

// Both asset folders hold data/both.json with different contents, so the text that is read tells
// which folder won.
class FileUtilsTest : public platform_test::PlatformTest {
protected:
    void SetUp() override {
        // The base class resets the singletons and sets the writable directory, so it has to run
        // before the search paths are set.
        PlatformTest::SetUp();
        assetsA_ = root_ / "assetsA/";
        assetsB_ = root_ / "assetsB/";
        writeRaw(assetsA_ + "data/both.json", "A");
        writeRaw(assetsA_ + "onlyA.txt", "only A");
        writeRaw(assetsB_ + "data/both.json", "B");
        writeRaw(assetsB_ + "onlyB.txt", "only B");
        files().setSearchPaths({assetsA_, assetsB_});
    }

    std::string assetsA_;
    std::string assetsB_;
};

TEST_F(FileUtilsTest, SearchesTheWritableDirectoryFirstThenPathsInOrder) {
    EXPECT_EQ(files().getStringFromFile("data/both.json"), "A");
    EXPECT_EQ(files().getStringFromFile("onlyB.txt"), "only B");

    // The name was resolved a moment ago, so this also shows that setting new paths discards
    // cached answers.
    files().setSearchPaths({assetsB_, assetsA_});
    EXPECT_EQ(files().getStringFromFile("data/both.json"), "B");

    // The directory must exist first, since a write does not create missing parents.
    ASSERT_TRUE(files().createDirectory("data"));
    ASSERT_TRUE(files().writeStringToFile("refreshed", "data/both.json"));
    // The write has to drop the cached path into assetsB_, or the new copy would stay hidden
    // behind it.
    EXPECT_EQ(files().fullPathForFilename("data/both.json"), writable_ + "data/both.json");
    EXPECT_EQ(files().getStringFromFile("data/both.json"), "refreshed");

    // The game also lists the writable directory among the paths; it is still searched once, first.
    files().addSearchPath(writable_, true);
    EXPECT_EQ(files().getStringFromFile("data/both.json"), "refreshed");

    // Only the writable copy goes away; the lookup then falls through to the asset of the same
    // name.
    ASSERT_TRUE(files().removeFile("data/both.json"));
    EXPECT_EQ(files().getStringFromFile("data/both.json"), "B");
}

TEST_F(FileUtilsTest, ResolvedPathsAreCachedUntilPathsChangeOrAPurge) {
    EXPECT_EQ(files().fullPathForFilename("data/both.json"), assetsA_ + "data/both.json");

    // A copy appearing behind the cache's back is not seen until the cache is cleared.
    writeRaw(writable_ + "data/both.json", "outside");
    EXPECT_EQ(files().fullPathForFilename("data/both.json"), assetsA_ + "data/both.json");
    files().purgeCachedEntries();
    EXPECT_EQ(files().fullPathForFilename("data/both.json"), writable_ + "data/both.json");

    std::filesystem::remove(writable_ + "data/both.json");
    // The added folder holds nothing and does not even exist. The call matters because changing
    // the paths clears the cache, which still points at the file deleted just above.
    files().addSearchPath(root_ / "elsewhere");
    EXPECT_EQ(files().fullPathForFilename("data/both.json"), assetsA_ + "data/both.json");

    EXPECT_EQ(files().fullPathForFilename("onlyA.txt"), assetsA_ + "onlyA.txt");
    writeRaw(writable_ + "onlyA.txt", "w");
    EXPECT_EQ(files().fullPathForFilename("onlyA.txt"), assetsA_ + "onlyA.txt");
    // Setting the same writable path again is enough to clear the cache.
    files().setWritablePath(writable_);
    EXPECT_EQ(files().fullPathForFilename("onlyA.txt"), writable_ + "onlyA.txt");
}

TEST_F(FileUtilsTest, MissingFilesAreEmptyLoggedReturnsAndEmptyFilesAreNot) {
    engine::LogCapture log;
    // The vector starts out filled to show that a failed read leaves the caller's data untouched.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(files().getContents("data/none.json", bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(files().getDataFromFile("data/none.json").empty());
    EXPECT_EQ(files().getStringFromFile("data/none.json"), "");
    EXPECT_FALSE(files().isFileExist("data/none.json"));
    EXPECT_FALSE(files().isFileExist("data")); // a directory is not a file
    EXPECT_FALSE(files().isFileExist(""));
    // The three reads log one line each, while isFileExist answers without logging.
    EXPECT_EQ(log.count("file not found: \"data/none.json\""), 3u);

    writeRaw(assetsB_ + "empty.txt", "");
    // An empty file is a success: the call returns true and clears the bytes left from before,
    // which sets it apart from a missing file.
    EXPECT_TRUE(files().getContents("empty.txt", bytes));
    EXPECT_TRUE(bytes.empty());

    // An absolute path is opened as it stands, without the search paths.
    EXPECT_EQ(files().getStringFromFile(assetsB_ + "onlyB.txt"), "only B");
}

TEST_F(FileUtilsTest, ReadsBinaryContentsWhole) {
    // The length is given explicitly because the text holds NUL bytes and would otherwise end at
    // the first one.
    std::string binary("\x00\xff\x10zip\x00", 7);
    binary += std::string(200000, 'x');
    writeRaw(assetsA_ + "blob.bin", binary);
    std::vector<std::uint8_t> bytes = files().getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);
}

TEST_F(FileUtilsTest, WriteReplacesAFileWhole) {
    // The long text goes first so that any remains of it would show behind the short one.
    ASSERT_TRUE(files().writeStringToFile(std::string(100000, 'o'), "settings.txt"));
    ASSERT_TRUE(files().writeStringToFile("new", "settings.txt"));
    EXPECT_EQ(readRaw(writable_ + "settings.txt"), "new");
    // The listing also proves that no temporary file outlives a successful write.
    EXPECT_EQ(listDirectory(writable_), (std::vector<std::string>{"settings.txt"}));

    // An absolute target outside the writable directory is accepted, whereas a relative one that
    // climbs out of it is refused in the next test.
    const std::string absolute = root_ / "abs.bin";
    const std::vector<std::uint8_t> bytes{0, 1, 2, 255};
    ASSERT_TRUE(files().writeDataToFile(bytes, absolute));
    EXPECT_EQ(readRaw(absolute), std::string("\x00\x01\x02\xff", 4));
}

TEST_F(FileUtilsTest, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    engine::LogCapture log;
    // The target is a non-empty directory, so the final rename fails after the data was written.
    ASSERT_TRUE(files().createDirectory("busy"));
    writeRaw(writable_ + "busy/keep.txt", "kept");
    EXPECT_FALSE(files().writeStringToFile("data", "busy"));
    EXPECT_EQ(readRaw(writable_ + "busy/keep.txt"), "kept");
    EXPECT_EQ(listDirectory(writable_), (std::vector<std::string>{"busy"}));
    EXPECT_TRUE(log.contains("cannot write"));

    // Neither a missing parent directory nor a path leading out of the writable directory may
    // create anything.
    EXPECT_FALSE(files().writeStringToFile("data", "no/such/dir/file.txt"));
    EXPECT_FALSE(files().writeStringToFile("data", "../escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "escape.txt"));
    EXPECT_EQ(listDirectory(writable_), (std::vector<std::string>{"busy"}));
}

TEST_F(FileUtilsTest, ConcurrentWritersOfOneFileNeverMixTheirContents) {
    // The data update writes from worker threads while the main thread keeps resolving names.
    ASSERT_TRUE(files().createDirectory("data"));
    constexpr int kWriters = 6;
    constexpr int kRounds = 20;
    std::vector<std::string> contents;
    // Each writer has its own letter and its own length (50000, 50997, 51994 and so on), so a
    // mixture of two writers cannot equal any expected text.
    for (int w = 0; w < kWriters; ++w) contents.push_back(std::string(50000 + w * 997, static_cast<char>('a' + w)));
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWriters; ++w) {
        // The index is captured by value because the loop changes it; the rest is shared by
        // reference and outlives the threads, which are joined below.
        writers.emplace_back([&, w] {
            for (int r = 0; r < kRounds; ++r) {
                if (!FileUtils::getInstance()->writeStringToFile(contents[w], "data/SD_Hero.json")) ++failures;
                if (!FileUtils::getInstance()->writeStringToFile(contents[w], "data/own" + std::to_string(w))) {
                    ++failures;
                }
            }
        });
    }
    // Resolving the name here makes the path cache work while the writers keep replacing the file.
    for (int i = 0; i < 200; ++i) files().fullPathForFilename("data/SD_Hero.json");
    for (std::thread& t : writers) t.join();

    EXPECT_EQ(failures.load(), 0);
    const std::string final = readRaw(writable_ + "data/SD_Hero.json");
    // Any writer may come last, so the test asks only that the file equals one of the texts in
    // full.
    EXPECT_NE(std::find(contents.begin(), contents.end(), final), contents.end());
    for (int w = 0; w < kWriters; ++w) EXPECT_EQ(readRaw(writable_ + "data/own" + std::to_string(w)), contents[w]);
    // Six files of the writers' own plus the shared one make 7; a leftover temporary file would
    // raise the count.
    EXPECT_EQ(listDirectory(writable_ + "data").size(), static_cast<std::size_t>(kWriters + 1));
}

TEST_F(FileUtilsTest, WritableDirectoryIsCreatedOnFirstUse) {
    const std::string nested = root_ / "deep/er/writable";
    files().setWritablePath(nested);
    // This has to be checked before getWritablePath() is called, since that call creates the
    // directory, parents included. It also adds the trailing slash.
    EXPECT_FALSE(std::filesystem::exists(nested));
    EXPECT_EQ(files().getWritablePath(), nested + "/");
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}

TEST_F(FileUtilsTest, DirectoriesAreCreatedRecursivelyAndRemovedWhole) {
    ASSERT_TRUE(files().createDirectory("data/a/b"));
    EXPECT_TRUE(files().isDirectoryExist("data/a/b"));
    EXPECT_TRUE(files().createDirectory(writable_ + "data/a")); // already there
    ASSERT_TRUE(files().writeStringToFile("x", "data/a/b/file.txt"));
    // removeFile refuses a directory; only removeDirectory takes a whole tree.
    EXPECT_FALSE(files().removeFile("data/a"));

    ASSERT_TRUE(files().removeDirectory("data"));
    EXPECT_FALSE(files().isDirectoryExist("data"));
    EXPECT_FALSE(files().removeDirectory("data"));
    EXPECT_FALSE(files().removeFile("data/a/b/file.txt"));

    writeRaw(writable_ + "plain", "x");
    // A directory that already exists counts as success, but a plain file of that name does not.
    EXPECT_FALSE(files().createDirectory("plain"));
}

TEST_F(FileUtilsTest, RefusesToRemoveTheRootOrAnAncestorOfTheWritableDirectory) {
    engine::LogCapture log;
    EXPECT_FALSE(files().removeDirectory("/"));
    EXPECT_FALSE(files().removeDirectory(root_.path()));
    // This names the same folder as root_ in another spelling, so the path has to be normalised
    // before it is compared with the writable directory.
    EXPECT_FALSE(files().removeDirectory(writable_ + ".."));
    EXPECT_TRUE(std::filesystem::is_directory(writable_));
    EXPECT_EQ(log.count("refusing to remove"), 3u);
}

// The reason is text the log line must contain; it stays empty for safe paths, which must log
// nothing.
struct PathCase {
    const char* name;
    std::string path;
    bool safe;
    const char* reason;
};

// The check is static and looks only at the text of the path, so it needs neither the fixture nor
// a directory.
TEST(FileUtilsPathCheck, RefusesParentsAbsolutePathsBackslashesAndNul) {
    // Only a whole ".." component is refused, so "a..b/c...d" passes. The NUL case gives its
    // length, 12, so that the part after the NUL is not cut off.
    const PathCase cases[] = {
        {"plain file", "data/SD_Hero.json", true, ""},
        {"directory entry", "data/", true, ""},
        {"dots inside a name", "a..b/c...d", true, ""},
        {"current directory", "./data/x", true, ""},
        {"hidden file", ".hidden", true, ""},
        {"empty", "", false, "empty"},
        {"parent alone", "..", false, "\"..\""},
        {"parent first", "../etc/passwd", false, "\"..\""},
        {"parent inside", "data/../../x", false, "\"..\""},
        {"parent last", "data/..", false, "\"..\""},
        {"absolute", "/etc/passwd", false, "absolute"},
        {"backslash parent", "..\\x", false, "backslash"},
        {"backslash separator", "data\\x.json", false, "backslash"},
        {"nul byte", std::string("data/x\0.json", 12), false, "NUL"},
    };
    for (const PathCase& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(FileUtils::isSafeRelativePath(c.path), c.safe) << c.name;
        if (c.safe) {
            EXPECT_TRUE(log.lines().empty()) << c.name;
        } else {
            EXPECT_TRUE(log.contains(c.reason)) << c.name;
        }
    }
}

} // namespace
