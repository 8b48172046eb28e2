/*
 * Brings the local data tables up to the server's manifest before the server scene opens. The
 * manifest lists an MD5 per table; if all local files match, the scene changes at once, otherwise
 * one archive is downloaded, checked entry by entry and written out by threads. stage_ marks the
 * step in progress, and the manifest and download handlers drop replies that do not belong to it.
 * lock_ guards the result sets shared with the writers, and a timer on the main thread waits for
 * them. A reported failure leads to a dialog that starts again from the manifest request.
 */
#include "Classes/Screens/Update/QMUpdateResource.h"

#include "Classes/Foundation/Codec/MD5.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Screens/Server/QMServerScene.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ZipArchive.h"
#include "engine/ui/LoadingBar.h"

#include "message.pb.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

namespace pb = VevovOveDede::HttpMessage;

constexpr int kManifestResponse = 55;
constexpr const char* kWritersKey = "writers";

// Names become part of a file path, so separators, ".." and an embedded NUL, where a C path would
// end early, are refused. "Hero" passes, "a/Hero" and "../Hero" do not.
bool isTableName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
        name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// The table an archive entry installs: "SD_<name>.json" exactly, or "".
std::string tableOfEntry(const std::string& entry) {
    constexpr std::string_view prefix = "SD_";
    constexpr std::string_view suffix = ".json";
    // The size must exceed both parts together, so "SD_.json" names no table. "SD_Hero.json" has
    // 12 characters and yields the 12 - 3 - 5 = 4 from position 3, "Hero". The empty result is
    // never a manifest table, so the lookup in unZip skips such entries.
    if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return {};
    }
    return entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
}

std::string dataDirectory() { return engine::FileUtils::getInstance()->getWritablePath() + "data/"; }

// Used for installed files and archive entries alike, so both digests have the same form.
std::string md5Of(const std::vector<std::uint8_t>& bytes) {
    return MD5::Md5Encrypt(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 2);
}

// Hex digits name the same digest in either case. The check for differing tables stays exact (the local MD5 is
// lower case, so an upper-case manifest fetches the archive), but an entry that has the manifest's digest in the
// other case is the right file: refusing it would hold the player on the retry dialog, fetching the same archive
// for ever.
bool sameDigest(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal would read past the end of a
    // shorter b. The casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Sorts the reply's list into the archive password and the tables to compare. Names that fail
// isTableName are logged and dropped, so every key of tables can be put into a path.
QMUpdateResource::Manifest QMUpdateResource::readManifest(const pb::OnReqUserStaticData& reply) {
    Manifest manifest;
    manifest.downloadUrl = reply.downloadurl();
    std::set<std::string> seen;
    for (const pb::PBResumeList& entry : reply.list()) {
        const std::string& name = entry.filename();
        if (!seen.insert(name).second) {
            continue; // the first entry of a name counts
        }
        if (name == kPasswordEntry) {
            manifest.password = entry.fileinfo();
        } else if (name == kPackageEntry) {
            // Names the archive; takes no part in the comparison.
        } else if (isTableName(name)) {
            manifest.tables.emplace(name, entry.fileinfo());
        } else {
            engine::logError("data update: a manifest entry that names no table file is ignored");
        }
    }
    return manifest;
}

std::string QMUpdateResource::tableFile(const std::string& name) { return "data/SD_" + name + ".json"; }

// A missing file is hashed as empty content, so it counts as differing unless the manifest gives
// exactly that digest.
std::string QMUpdateResource::localMd5(const std::string& name) {
    std::vector<std::uint8_t> bytes;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string file = tableFile(name);
    if (!files->fullPathForFilename(file).empty()) {
        files->getContents(file, bytes);
    }
    return md5Of(bytes);
}

// Reads and hashes each listed table on the calling thread; the comparison is case-sensitive.
std::vector<std::string> QMUpdateResource::differingTables(const Manifest& manifest) {
    std::vector<std::string> differing;
    for (const auto& [name, md5] : manifest.tables) {
        if (localMd5(name) != md5) {
            differing.push_back(name);
        }
    }
    return differing;
}

QMUpdateResource* QMUpdateResource::createScene() { return engine::makeAutoreleased<QMUpdateResource>(); }

// The writers use this object and its mutex, so they must end before the members go. Destroying a
// std::thread that is still joinable would also terminate the program.
QMUpdateResource::~QMUpdateResource() { joinWriters(); }

bool QMUpdateResource::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    setName("UpdateResource");
    // The file layer already searches the writable directory before every
    // packaged folder, so the installed tables shadow the packaged ones.
    scheduleOnce([this](float) { sendManifestRequest(); }, 0.0f, "update");
    return true;
}

// Serves both the first attempt and each retry. The stage is set before sending, because
// onGetResumeListData accepts a reply only while it is Asking.
void QMUpdateResource::sendManifestRequest() {
    stage_ = Stage::Asking;
    HttpTool::getInstance()->send(RequestId::ReqUserStaticInfo, nullptr, true);
}

void QMUpdateResource::onEnter() {
    engine::Scene::onEnter();
    ObserverCenter::getInstance()->addServerObserver(this, &QMUpdateResource::onGetResumeListData, kManifestResponse,
                                                     0);
}

void QMUpdateResource::onExit() {
    engine::Scene::onExit();
    ObserverCenter::getInstance()->removeServerObserver(this, kManifestResponse);
}

void QMUpdateResource::onGetResumeListData(const QMHttpResponse& response) {
    const auto* reply = response.body<pb::OnReqUserStaticData>();
    // A repeated reply finds the stage already moved on and is dropped, so a second download
    // cannot start beside the first.
    if (response.rstCode != 0 || !reply || stage_ != Stage::Asking) {
        return;
    }
    manifest_ = readManifest(*reply);
    tableCount_ = static_cast<int>(manifest_.tables.size());
    const std::vector<std::string> differing = differingTables(manifest_);
    // Kept for the extraction, where noteProblem and finishExtraction separate tables that must be
    // replaced from those that already match.
    differing_ = std::set<std::string>(differing.begin(), differing.end());
    if (differing.empty()) {
        engine::log("data update: every table matches");
        goToServerScene();
    } else {
        engine::log("data update: %zu of %d tables differ; fetching the archive", differing.size(), tableCount_);
        initLoadingUI();
        download(manifest_.downloadUrl);
    }
    // The comparison has just looked up these files; dropping the cached results makes later
    // lookups search again.
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

void QMUpdateResource::initLoadingUI() {
    // A retry reuses the layout and just sets the bar back to 0. A missing bar is tolerated, as
    // each use of progressBar_ tests it.
    if (!layout_) {
        layout_ = engine::LayoutReader::createNode(kLayoutFile);
        if (!layout_) {
            return; // logged by the reader; the update goes on without a bar
        }
        addChild(layout_);
        LayoutNodes nodes(layout_, kLayoutFile);
        if (engine::Node* start = nodes.find("StartBt")) {
            start->setVisible(false);
        }
        if (engine::Node* bottom = nodes.find("LoadingBarBottom")) {
            progressBar_ = nodes.find<engine::ui::LoadingBar>("LoadingBarSp", bottom);
        }
    }
    if (progressBar_) {
        progressBar_->setPercent(0);
    }
}

void QMUpdateResource::download(const std::string& url) {
    stage_ = Stage::Downloading;
    engine::HttpRequest request;
    request.url = url;
    request.method = engine::HttpMethod::Get;
    request.tag = kArchiveName;
    // The callback holds a reference, so the scene still exists when the answer arrives, even if
    // it has left the stage meanwhile.
    engine::RefPtr<QMUpdateResource> self(this);
    request.callback = [self](engine::HttpClient&, const engine::HttpResponse& response) {
        self->onDownloaded(response);
    };
    // If the request is not accepted, failure is reported here rather than left to the callback.
    if (!engine::HttpClient::getInstance()->send(std::move(request))) {
        fail("the archive address is not usable");
    }
}

void QMUpdateResource::onDownloaded(const engine::HttpResponse& response) {
    if (stage_ != Stage::Downloading) {
        return;
    }
    if (!response.succeeded) {
        fail("the archive download failed (status " + std::to_string(response.statusCode) + ")");
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string dir = dataDirectory();
    // The directory has to exist before the archive can be stored in it; on a first run there may
    // be none.
    if (!files->createDirectory(dir)) {
        engine::logError("can not create directory %s", dir.c_str());
        fail("the data directory cannot be created");
        return;
    }
    if (!files->writeDataToFile(response.body.data(), response.body.size(), dir + kArchiveName)) {
        fail("the archive cannot be stored");
        return;
    }
    // False means that extraction could not begin. Trouble with single entries is collected
    // instead and judged in finishExtraction.
    if (!unZip(dir, kArchiveName, manifest_.password)) {
        fail("the archive cannot be read");
    }
}

// Reads and checks the entries on the calling thread and hands each good one to a writer. A true
// result means the work has been started, not that the tables are installed.
bool QMUpdateResource::unZip(const std::string& dataDir, const std::string& archiveName, const std::string& password) {
    stage_ = Stage::Extracting;
    // Held through the whole loop. Writers started meanwhile wait for it in writeToLocal, so the
    // sets can be changed here without a race.
    std::unique_lock<std::mutex> hold(lock_);
    std::unique_ptr<engine::ZipArchive> zip = engine::ZipArchive::openFile(dataDir + archiveName);
    if (!zip) {
        return false;
    }
    if (!engine::FileUtils::getInstance()->createDirectory(dataDir)) {
        engine::logError("can not create directory  %s", dataDir.c_str());
        return false;
    }
    // Set before the first readEntry, so that the limit applies to every entry read below.
    zip->setMaxEntrySize(kMaxTableSize);
    // Results of an earlier attempt must go, or a retry would fail on old problems or count old
    // installs.
    installed_.clear();
    problems_.clear();
    refused_.clear();
    skipped_.clear();
    writersFinished_ = 0;
    entriesDone_ = 0;
    std::set<std::string> taken;
    for (const std::string& entry : zip->entryNames()) {
        ++entriesDone_;
        const std::string table = tableOfEntry(entry);
        const auto wanted = manifest_.tables.find(table);
        if (wanted == manifest_.tables.end() || !isTableName(table)) {
            // Directories, stray files and hostile names are never written;
            // they are no reason to fetch the archive again.
            engine::logWarning("data update: archive entry %s is not a table of the manifest; skipped", entry.c_str());
            // The first entry of a table decides, even when it turns out to be unusable. Later
            // duplicates are passed over, so two writers never get the same target.
            refused_.push_back(entry);
        } else if (taken.insert(table).second) {
            std::vector<std::uint8_t> bytes;
            if (!zip->readEntry(entry, bytes, password)) {
                noteProblem(table, "unreadable " + entry);
            } else if (!sameDigest(md5Of(bytes), wanted->second)) {
                engine::logError("data update: %s does not match its manifest MD5; not installed", entry.c_str());
                noteProblem(table, "mismatch " + entry);
            } else {
                // The entry name has the form "SD_<name>.json", so the target is the same file
                // that tableFile names for the next comparison.
                startWriter(dataDir + entry, std::move(bytes), table);
            }
        }
        // Counts entries against manifest tables. An archive of 120 entries for 100 tables would
        // reach 120, hence the cap at 100.
        if (progressBar_ && tableCount_ > 0) {
            progressBar_->setPercent(
                std::min(100.0f, 100.0f * static_cast<float>(entriesDone_) / static_cast<float>(tableCount_)));
        }
    }
    hold.unlock();
    // Polling leaves the main thread free while the files are written. With no writers at all the
    // first check passes and the result is judged right away.
    schedule([this](float dt) { watchWriters(dt); }, kWritersKey);
    return true;
}

// The bytes move into the thread's own closure, so each writer owns its data and nothing refers to
// the loop's buffer. The captured this stays valid because the destructor joins the writers.
void QMUpdateResource::startWriter(std::string target, std::vector<std::uint8_t> bytes, const std::string& table) {
    writers_.emplace_back(
        [this, target = std::move(target), bytes = std::move(bytes), table] { writeToLocal(target, bytes, table); });
}

// Runs on a writer thread. The lock covers the file write as well as the sets, so files are
// written one after another.
void QMUpdateResource::writeToLocal(const std::string& target, const std::vector<std::uint8_t>& bytes,
                                    const std::string& table) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (engine::FileUtils::getInstance()->writeDataToFile(bytes, target)) {
            installed_.insert(table);
        } else {
            noteProblem(table, "unwritten " + table);
        }
    }
    // Counted on every path, after the lock is released.
    ++writersFinished_;
}

// The caller must hold lock_, as unZip and writeToLocal do. Locking here would block, because a
// std::mutex cannot be taken twice by one thread.
void QMUpdateResource::noteProblem(const std::string& table, std::string what) {
    if (differing_.count(table) != 0) {
        problems_.push_back(std::move(what));
        return;
    }
    // The local copy already has the manifest's digest and stays: an entry of it that cannot be used is no reason
    // to hold the player on the retry dialog, which would only fetch the same archive again.
    engine::logWarning("data update: %s, a table that did not change; skipped", what.c_str());
    skipped_.push_back(std::move(what));
}

void QMUpdateResource::watchWriters(float) {
    // The counter is raised as a writer's last step, so equality means that the sets are complete.
    if (writersFinished_.load() < static_cast<int>(writers_.size())) {
        return;
    }
    unschedule(kWritersKey);
    joinWriters(); // each has finished: the joins return at once
    finishExtraction();
}

// Called after the joins, so the sets are read without the lock.
void QMUpdateResource::finishExtraction() {
    // Cached paths may still lead to the packaged tables; clearing them lets the newly written
    // ones be found.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    std::vector<std::string> missing;
    // A table absent from the archive leaves no entry in problems_, so it is looked for
    // separately. If A and B differ and the archive holds only A, problems_ stays empty and B is
    // caught here.
    for (const std::string& table : differing_) {
        if (!installed_.count(table)) {
            missing.push_back(table);
        }
    }
    if (!problems_.empty() || !missing.empty()) {
        for (const std::string& problem : problems_) {
            engine::logError("data update: %s", problem.c_str());
        }
        for (const std::string& table : missing) {
            engine::logError("data update: the archive did not install %s", table.c_str());
        }
        // Tables already written stay in place, so on a retry those with a lower-case manifest
        // digest compare as matching.
        fail("the archive did not bring every table");
        return;
    }
    // The number can exceed that of the differing tables, since valid entries of unchanged tables
    // are written too.
    engine::log("data update: %zu tables installed", installed_.size());
    stage_ = Stage::Leaving;
    scheduleOnce([this](float) { goToServerScene(); }, kLeaveDelay, "GoToServerScene");
}

// Clearing the list matters for a retry: watchWriters compares its size with a counter that unZip
// sets back to 0.
void QMUpdateResource::joinWriters() {
    for (std::thread& writer : writers_) {
        if (writer.joinable()) {
            writer.join();
        }
    }
    writers_.clear();
}

// Changing the stage first makes a late manifest or download reply be ignored while the dialog
// waits for the player.
void QMUpdateResource::fail(const std::string& why) {
    engine::logError("data update: %s", why.c_str());
    stage_ = Stage::Failed;
    QMCommonDialog* dialog = QMCommonDialog::create(2);
    if (!dialog) {
        return;
    }
    dialog->setContent(kRetryText);
    // The dialog is our child, so we stand whenever its button is pressed; holding a reference to ourselves from
    // it would keep the scene and its dialog alive for ever once the scene is gone.
    dialog->setOkCallBack([this] { sendManifestRequest(); });
    addChild(dialog, 1000);
}

// Sets the stage itself because the path with all tables matching comes here directly. If the next
// scene cannot be created, this one stays.
void QMUpdateResource::goToServerScene() {
    stage_ = Stage::Leaving;
    if (QMServerScene* next = QMServerScene::createScene()) {
        engine::Director::getInstance()->replaceScene(next);
    }
}
