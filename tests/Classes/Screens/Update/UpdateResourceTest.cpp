// The static-data update: the manifest comparison on a writable directory
// that the test fills, and the installation from small archives made here,
// hostile names and wrong digests included.

#include "support/ScreenTestKit.h"

#include "Classes/Foundation/Codec/MD5.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Screens/Server/QMServerScene.h"
#include "Classes/Screens/Update/QMUpdateResource.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ZipWriter.h"
#include "engine/ui/LoadingBar.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using screentest::ScreenTest;
namespace pb = VevovOveDede::HttpMessage;

// Runs the update scene against table files in a writable data folder, from the manifest answer to
// the installed tables. The helper startWith shows a scene and answers its request with a built
// manifest; the scene compares digests with the local files and either hands over to the login
// scene or starts a download, which the default address makes fail. The installation tests then
// store their own archive in the data folder, call unZip directly, and let settle wait for the
// writers before they read files and stage. Local files must be written before startWith, because
// the comparison runs on the manifest answer.
std::string md5(const std::string& text) { return MD5::Md5Encrypt(text, 2); }

class UpdateResourceTest : public ScreenTest {
protected:
    // Creates the data folder after the base set-up, because an ofstream does not create missing
    // folders and the file helpers below would write nothing.
    void SetUp() override {
        ScreenTest::SetUp();
        std::filesystem::create_directories(writable / "data");
    }
    // Drops the held scenes before the base tears down; as a member, the vector would otherwise
    // release them only when the fixture itself is destroyed.
    void TearDown() override {
        kept.clear();
        ScreenTest::TearDown();
    }
    // The table name becomes a file name, so "Hero" is stored as data/SD_Hero.json. Binary mode
    // keeps the bytes as given, so md5(text) is also the digest of the file.
    void writeLocal(const std::string& name, const std::string& text) {
        std::ofstream(writable / "data" / ("SD_" + name + ".json"), std::ios::binary) << text;
        // Entries cached by the file utility before this write must not decide what the scene
        // finds afterwards.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    std::string readLocal(const std::string& file) const {
        std::ifstream in(writable / "data" / file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        // Tests the input stream, not the string stream: an empty file opens and gives "", while a
        // missing one gives the marker text.
        return in ? s.str() : std::string("<absent>");
    }
    // Keeps the entries in the given order and keeps duplicates, which the first-entry rule of
    // readManifest depends on. The password travels as an ordinary list entry named ZipPassword,
    // while the address is a field of its own.
    static pb::OnReqUserStaticData manifestOf(std::initializer_list<std::pair<const char*, std::string>> entries,
                                              const std::string& url = "file:///nowhere/sd.zip") {
        pb::OnReqUserStaticData reply;
        reply.set_downloadurl(url);
        for (const auto& [name, info] : entries) {
            pb::PBResumeList& e = *reply.add_list();
            e.set_filename(name);
            e.set_fileinfo(info);
        }
        return reply;
    }
    // Returns with the manifest already handled, so callers can check stage and bar at once. The
    // raw pointer stays valid after a scene change because a reference is stored in kept.
    QMUpdateResource* startWith(const pb::OnReqUserStaticData& manifest) {
        QMUpdateResource* scene = show(QMUpdateResource::createScene());
        kept.emplace_back(scene); // read after it handed over to the next scene
        frames(1);
        answer(RequestId::ReqUserStaticInfo, 0, &manifest);
        return scene;
    }
    // The password belongs to the entry, not to the archive, so one archive can mix readable
    // entries with one that the manifest's password does not open.
    struct ArchiveEntry {
        std::string name, text, password;
    };
    void storeArchive(const std::vector<ArchiveEntry>& entries) {
        engine::ZipWriter zip;
        for (const ArchiveEntry& e : entries) {
            // ASSERT_TRUE needs a function returning void and leaves only this helper; the calling
            // test goes on.
            ASSERT_TRUE(zip.addFile(e.name, e.text, e.password)) << e.name;
        }
        const std::vector<std::uint8_t> bytes = zip.finish();
        std::ofstream(writable / "data" / "sd.zip", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Shorthand for archives whose entries share one password.
    void storeArchive(const std::vector<std::pair<std::string, std::string>>& files, const std::string& password) {
        std::vector<ArchiveEntry> entries;
        for (const auto& [name, text] : files) entries.push_back({name, text, password});
        storeArchive(entries);
    }
    QMCommonDialog* retryDialog() const {
        // Looks only at direct children of the running scene and returns the first dialog found,
        // or null.
        for (engine::Node* child : running()->getChildren()) {
            if (auto* d = dynamic_cast<QMCommonDialog*>(child)) return d;
        }
        return nullptr;
    }
    int retryDialogs() const {
        int n = 0;
        // The comparison adds 1 for a dialog and 0 for another node; a test compares counts before
        // and after an installation.
        for (engine::Node* child : running()->getChildren()) n += dynamic_cast<QMCommonDialog*>(child) != nullptr;
        return n;
    }
    // Holds a reference to each started scene, so that its stage, bar and skipped list can still
    // be read after another scene has replaced it.
    std::vector<engine::RefPtr<QMUpdateResource>> kept;

    // Steps frames until the writer threads are counted and the scene has
    // decided (a condition wait: the writers are real threads).
    void settle(QMUpdateResource* scene) {
        // The ten-second limit only ends the wait. A scene still extracting by then is reported by
        // the stage checks of the caller, not here.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (scene->getStage() == QMUpdateResource::Stage::Extracting && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames(1);
        }
    }
};

TEST_F(UpdateResourceTest, TheComparisonIsExactAndTheFirstEntryOfANameCounts) {
    writeLocal("Hero", "[1]");
    writeLocal("Skill", "[2]");
    writeLocal("Empty", "");
    const std::string hero = md5("[1]");
    std::string upper = md5("[2]");
    // The cast to unsigned char matters because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const pb::OnReqUserStaticData reply = manifestOf({
        {"Hero", hero},
        {"Hero", "not the first"},
        {"Skill", upper}, // the same digest in upper case differs: the local MD5 is lower case
        {"Empty", md5("")}, // an empty file
        {"Absent", md5("")}, // a missing file is the empty text
        {"Gone", md5("[3]")}, // a missing file differs from anything else
        {"ZipPackage", "sd.zip"},
        {"ZipPassword", "secret"},
        {"../Hero", hero}, // could not name a table file
        {"a/b", hero},
    });
    const QMUpdateResource::Manifest manifest = QMUpdateResource::readManifest(reply);
    EXPECT_EQ(manifest.password, "secret");
    // Ten entries leave five tables: the second Hero, the two Zip entries and the two names with a
    // slash do not count.
    EXPECT_EQ(manifest.tables.size(), 5u);
    EXPECT_EQ(manifest.tables.at("Hero"), hero);
    // Empty and Absent both match the digest of the empty text, so a missing file is no difference
    // in itself. The result is sorted by name, Gone before Skill, although the manifest lists
    // Skill first.
    EXPECT_EQ(QMUpdateResource::differingTables(manifest), (std::vector<std::string>{"Gone", "Skill"}));
}

TEST_F(UpdateResourceTest, MatchingTablesOrNoneAtAllGoStraightToTheLoginScene) {
    writeLocal("Hero", "[1]");
    // The first manifest matches the local file and its password entry is not taken for a table;
    // the second has no entries at all.
    for (const auto& reply : {manifestOf({{"Hero", md5("[1]")}, {"ZipPassword", "p"}}), manifestOf({})}) {
        QMUpdateResource* scene = startWith(reply);
        EXPECT_EQ(scene->getProgressBar(), nullptr) << "no progress layout";
        frames(1);
        EXPECT_NE(dynamic_cast<QMServerScene*>(running()), nullptr);
        EXPECT_EQ(postCount(RequestId::ReqUserStaticInfo), 1);
        // Without this the second manifest would start with the first one's request already
        // counted.
        backend.posts.clear();
    }
}

TEST_F(UpdateResourceTest, ADifferingTableShowsTheBarAndAFailedDownloadOffersTheCheckAgain) {
    // No local Hero is written, so the empty text is compared with the digest of "[1]" and
    // differs.
    QMUpdateResource* scene = startWith(manifestOf({{"Hero", md5("[1]")}}));
    ASSERT_NE(scene->getProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(scene->getProgressBar()->getPercent(), 0);
    EXPECT_EQ(scene->getStage(), QMUpdateResource::Stage::Failed) << "the address is refused: no hanging bar";
    QMCommonDialog* dialog = retryDialog();
    ASSERT_NE(dialog, nullptr);
    tap("btn_1", dialog);
    frames(30);
    // The first request came from showing the scene, the second from the dialog's button.
    EXPECT_EQ(postCount(RequestId::ReqUserStaticInfo), 2) << "the retry asks for the manifest again";
}

TEST_F(UpdateResourceTest, AnArchiveInstallsOnlyCheckedTablesOfTheManifest) {
    const std::string password = "pw";
    // Both tables start as "old" and both have to change, so one missing or wrong entry is enough
    // to fail the installation.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string heroAfter;
        bool leaves;
    } cases[] = {
        {"one file per table", {{"SD_Hero.json", "[1]"}, {"SD_Skill.json", "[2]"}}, "[1]", true},
        {"hostile and stray names are skipped",
         {{"SD_Hero.json", "[1]"},
          {"SD_Skill.json", "[2]"},
          {"../SD_Hero.json", "[9]"},
          {"sub/SD_Hero.json", "[9]"},
          {"SD_Other.json", "[9]"},
          {"readme.txt", "x"}},
         "[1]",
         true},
        {"a wrong digest keeps the old table",
         {{"SD_Hero.json", "[1] tampered"}, {"SD_Skill.json", "[2]"}},
         "old",
         false},
        {"a table the archive lacks", {{"SD_Skill.json", "[2]"}}, "old", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeLocal("Hero", "old");
        writeLocal("Skill", "old");
        QMUpdateResource* scene =
            startWith(manifestOf({{"Hero", md5("[1]")}, {"Skill", md5("[2]")}, {"ZipPassword", password}}));
        // The bar's arithmetic below divides by this count.
        ASSERT_EQ(scene->getTableCount(), 2);
        storeArchive(c.entries, password);
        ASSERT_TRUE(scene->unZip((writable / "data").string() + "/", "sd.zip", password));
        // Read before settle, so the bar follows the archive entries gone through, not the
        // finished writes. It counts skipped entries too: six entries for two tables give 300,
        // capped at 100, and a single entry gives 50.
        EXPECT_FLOAT_EQ(scene->getProgressBar()->getPercent(),
                        std::min(100.0f, 100.0f * static_cast<float>(c.entries.size()) / 2.0f));
        settle(scene);
        EXPECT_EQ(readLocal("SD_Hero.json"), c.heroAfter);
        EXPECT_EQ(readLocal("SD_Other.json"), "<absent>");
        // This is where "../SD_Hero.json" would land if the name were joined to the data folder
        // unchecked.
        EXPECT_FALSE(std::filesystem::exists(writable / "SD_Hero.json")) << "nothing outside the data folder";
        EXPECT_FALSE(std::filesystem::exists(writable / "data" / "sub"));
        if (c.leaves) {
            EXPECT_EQ(scene->getStage(), QMUpdateResource::Stage::Leaving);
            // 55 frames stop just short of the one-second delay, and the ten after them pass it.
            frames(55);
            EXPECT_EQ(running(), scene) << "the login scene follows one second after the last write";
            frames(10);
            EXPECT_NE(dynamic_cast<QMServerScene*>(running()), nullptr);
        } else {
            EXPECT_EQ(scene->getStage(), QMUpdateResource::Stage::Failed);
            EXPECT_NE(retryDialog(), nullptr);
            // Waits longer than that delay to show that a failed scene stays until the user acts.
            seconds(2);
            EXPECT_EQ(running(), scene);
        }
        backend.posts.clear();
    }
}

// Only the tables that differ must install: Hero differs here, Skill already matches (except under an upper-case
// manifest, where both differ and both entries, right in either case, install). An entry of Skill that cannot be
// used is logged and skipped; one of Hero still offers the retry.
TEST_F(UpdateResourceTest, OnlyTheDifferingTablesMustInstall) {
    const std::string password = "pw";
    // Takes the digest by value, so the caller's string stays as it was.
    auto upper = [](std::string digest) {
        for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return digest;
    };
    const struct {
        const char* name;
        std::string heroDigest, skillDigest;
        std::vector<ArchiveEntry> entries;
        std::string heroAfter, skillAfter;
        bool skillSkipped, leaves;
        // The default suits the rows where only Hero differs; the upper-case row, where both do,
        // names its own list.
        std::vector<std::string> differing = {"Hero"};
    } cases[] = {
        {"an upper-case manifest",
         upper(md5("[1]")),
         upper(md5("[2]")),
         {{"SD_Hero.json", "[1]", password}, {"SD_Skill.json", "[2]", password}},
         "[1]",
         "[2]",
         false,
         true,
         {"Hero", "Skill"}},
        {"a mismatching entry of the unchanged table",
         md5("[1]"),
         md5("[2]"),
         {{"SD_Hero.json", "[1]", password}, {"SD_Skill.json", "[2] tampered", password}},
         "[1]",
         "[2]",
         true,
         true},
        {"an unreadable entry of the unchanged table",
         md5("[1]"),
         md5("[2]"),
         {{"SD_Hero.json", "[1]", password}, {"SD_Skill.json", "[9]", "another password"}},
         "[1]",
         "[2]",
         true,
         true},
        {"a mismatching entry of the changed table",
         md5("[1]"),
         md5("[2]"),
         {{"SD_Hero.json", "[1] tampered", password}, {"SD_Skill.json", "[2]", password}},
         "old",
         "[2]",
         false,
         false},
        {"an unreadable entry of the changed table",
         md5("[1]"),
         md5("[2]"),
         {{"SD_Hero.json", "[1]", "another password"}, {"SD_Skill.json", "[2]", password}},
         "old",
         "[2]",
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeLocal("Hero", "old");
        writeLocal("Skill", "[2]");
        QMUpdateResource* scene =
            startWith(manifestOf({{"Hero", c.heroDigest}, {"Skill", c.skillDigest}, {"ZipPassword", password}}));
        // Builds a manifest by hand from the same digests and compares it before the archive is
        // installed, while Hero is still "old".
        EXPECT_EQ(QMUpdateResource::differingTables(QMUpdateResource::Manifest{
                      {{"Hero", c.heroDigest}, {"Skill", c.skillDigest}}, password, ""}),
                  c.differing);
        storeArchive(c.entries);
        // The refused download has already put up one dialog, so later checks compare with this
        // count instead of expecting none.
        const int dialogs = retryDialogs(); // the test's archive address is refused at first

        ASSERT_TRUE(scene->unZip((writable / "data").string() + "/", "sd.zip", password));
        settle(scene);
        EXPECT_EQ(readLocal("SD_Hero.json"), c.heroAfter);
        EXPECT_EQ(readLocal("SD_Skill.json"), c.skillAfter);
        // The list holds the unusable entry of the unchanged table only; in the rows where Hero's
        // entry is bad it stays empty and the stage reports the failure.
        EXPECT_EQ(scene->getSkipped().size(), c.skillSkipped ? 1u : 0u) << "logged and skipped";
        if (c.leaves) {
            EXPECT_EQ(scene->getStage(), QMUpdateResource::Stage::Leaving);
            EXPECT_EQ(retryDialogs(), dialogs);
            // Seventy frames pass the one-second delay before the login scene.
            frames(70);
            EXPECT_NE(dynamic_cast<QMServerScene*>(running()), nullptr);
        } else {
            EXPECT_EQ(scene->getStage(), QMUpdateResource::Stage::Failed);
            EXPECT_EQ(retryDialogs(), dialogs + 1) << "the retry dialog stays for a real failure";
        }
        backend.posts.clear();
    }
}

} // namespace
