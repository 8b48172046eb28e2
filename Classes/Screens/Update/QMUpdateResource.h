#pragma once
// The static-data update between the start scene and the login scene: asks for
// the manifest (request 55), compares the MD5 of every local table file
// "data/SD_<name>.json" with it, and when any differs downloads the data
// archive, stores it as "data/sd.zip" under the writable directory and installs
// the tables from it; the writable directory comes first in every file lookup,
// so later reads find the installed copies.
//
// A table differs when its local MD5 is not exactly the manifest's; an archive
// entry is checked against the manifest without regard to the case of its hex
// digits.
//
// What an archive may change: only entries named exactly "SD_<name>.json" for
// a table of the manifest, no larger than kMaxTableSize, whose contents have
// the manifest's MD5. Each is written atomically (a temporary file renamed over
// the table), so a table is either the old one or the checked new one. Nothing
// else in the archive is written. Only the tables that differ must install: a
// failed download, or an unreadable, mismatching, unwritten or missing entry of
// a differing table offers a retry, which starts the check again, and nothing
// passes for success; such an entry of a table that already matches is logged
// and skipped, the local copy staying.
//
// Threads: the check, the download completion and the zip reading run on the
// main thread. Each accepted file is written by its own worker thread under the
// scene's lock, which the extraction holds while it reads the archive; the
// main thread counts finished writers each frame and never waits for one while
// it holds the lock. The scene is not replaced while a writer runs, and its
// destructor joins any that remain.

#include "engine/scene/Scene.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace VevovOveDede::HttpMessage {
class OnReqUserStaticData;
}
namespace engine {
struct HttpResponse;
namespace ui {
class LoadingBar;
}
} // namespace engine
class QMHttpResponse;

class QMUpdateResource : public engine::Scene {
public:
    static constexpr const char* kLayoutFile = "ui/LoadingScene.csb";
    static constexpr const char* kArchiveName = "sd.zip";
    static constexpr const char* kPackageEntry = "ZipPackage";
    static constexpr const char* kPasswordEntry = "ZipPassword";
    static constexpr std::size_t kMaxTableSize = 16u << 20;
    static constexpr float kLeaveDelay = 1.0f;
    static constexpr const char* kRetryText = "数据更新失败，是否重试？";

    // The manifest as the check reads it: table name -> MD5 (first entry of a
    // repeated name wins), the archive's password and address. Names that
    // could not name a table file (empty, "/", "\", "..", NUL) are left out
    // and logged.
    struct Manifest {
        std::map<std::string, std::string> tables;
        std::string password;
        std::string downloadUrl;
    };
    static Manifest readManifest(const VevovOveDede::HttpMessage::OnReqUserStaticData& reply);
    // "data/SD_<name>.json".
    static std::string tableFile(const std::string& name);
    // The MD5 (32 lowercase hex digits) of the table file found through the
    // search paths, or of the empty text when there is none.
    static std::string localMd5(const std::string& name);
    // The tables whose local MD5 is not exactly the manifest's, in name order.
    static std::vector<std::string> differingTables(const Manifest& manifest);

    enum class Stage { Asking, Downloading, Extracting, Leaving, Failed };

    static QMUpdateResource* createScene();
    ~QMUpdateResource() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onGetResumeListData(const QMHttpResponse& response);
    void initLoadingUI();
    // Installs the tables from the stored archive; false when it could not be
    // read at all (the retry is offered).
    bool unZip(const std::string& dataDir, const std::string& archiveName, const std::string& password);

    Stage getStage() const { return stage_; }
    int getTableCount() const { return tableCount_; }
    int getEntriesDone() const { return entriesDone_; }
    engine::ui::LoadingBar* getProgressBar() const { return progressBar_; }
    // Tables written by this run; entries of differing tables that failed
    // (unreadable, wrong MD5, unwritten); entries skipped as no table of the
    // manifest; entries of matching tables that failed in the same ways and
    // were skipped.
    const std::set<std::string>& getInstalled() const { return installed_; }
    const std::vector<std::string>& getProblems() const { return problems_; }
    const std::vector<std::string>& getRefused() const { return refused_; }
    const std::vector<std::string>& getSkipped() const { return skipped_; }

private:
    void sendManifestRequest();
    void download(const std::string& url);
    void onDownloaded(const engine::HttpResponse& response);
    void startWriter(std::string target, std::vector<std::uint8_t> bytes, const std::string& table);
    void writeToLocal(const std::string& target, const std::vector<std::uint8_t>& bytes, const std::string& table);
    // An entry that cannot be installed; with the lock held.
    void noteProblem(const std::string& table, std::string what);
    void watchWriters(float);
    void finishExtraction();
    void fail(const std::string& why);
    void goToServerScene();
    void joinWriters();

    Stage stage_ = Stage::Asking;
    Manifest manifest_;
    std::set<std::string> differing_;
    int tableCount_ = 0;
    int entriesDone_ = 0;
    engine::Node* layout_ = nullptr;
    engine::ui::LoadingBar* progressBar_ = nullptr;

    std::mutex lock_;
    std::vector<std::thread> writers_;
    std::atomic<int> writersFinished_{0};
    std::set<std::string> installed_; // guarded by lock_ while writers run
    std::vector<std::string> problems_; // guarded by lock_ while writers run
    std::vector<std::string> refused_;
    std::vector<std::string> skipped_; // guarded by lock_ while writers run
};
