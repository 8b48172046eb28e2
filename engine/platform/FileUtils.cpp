/*
 * Finds, reads, writes and removes files for the engine. Reads go through fullPathForFilename(),
 * which looks in the writable directory first and then in the search paths and caches what it
 * finds; writes and removals go through writeTarget(), which accepts an absolute path or places a
 * checked relative one under the writable directory. Writing and removing clear the cache
 * afterwards, since a cached answer may no longer hold. mutex_ guards the paths and the cache, and
 * is not held while file contents are read or written.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/base/SingletonRegistry.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {
namespace {

std::unique_ptr<FileUtils>& instance() {
    static std::unique_ptr<FileUtils> utils;
    return utils;
}

// A relative value in either variable is passed over. Each result ends in '/', because callers
// append file names directly; the last one is relative to the working directory.
std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/quillmere/";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/share/quillmere/";
    }
    return "quillmere-data/";
}

// The printable part of a path for log lines (stops at a NUL).
std::string printable(std::string_view path) { return std::string(path.substr(0, path.find('\0'))); }

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        logError("FileUtils: cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::vector<std::uint8_t> bytes;
    struct stat st {};
    // The size is only a hint for reserve(); the loop reads to the end of the file, so one that
    // grows or reports size 0 is still read whole.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            logError("FileUtils: cannot read \"%s\": %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    // Assigned only on success, so a failed read leaves the caller's buffer alone.
    out = std::move(bytes);
    return true;
}

// write() may take only part: of 100 bytes, a return of 60 moves data on by 60 and leaves 40 for
// the next round.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The process id keeps processes apart and the counter keeps calls apart. The name stays beside
// the target so that rename() does not cross file systems.
std::string temporaryNameFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
}

} // namespace

FileUtils* FileUtils::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new FileUtils());
    return p.get();
}

void FileUtils::resetInstance() { instance().reset(); }

bool FileUtils::isSafeRelativePath(std::string_view path) {
    const char* reason = nullptr;
    if (path.empty()) {
        reason = "empty";
    } else if (path.find('\0') != std::string_view::npos) {
        reason = "contains a NUL byte";
    } else if (path.find('\\') != std::string_view::npos) {
        reason = "contains a backslash";
    } else if (path.front() == '/') {
        reason = "is absolute";
    } else {
        // Compares whole components: "a/../b" is refused, "a..b" is not. In "a/.." the pieces are
        // [0,1) and [2,4), so a final ".." is seen too.
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            if (path.substr(start, end - start) == "..") {
                reason = "contains \"..\"";
                break;
            }
            start = end + 1;
        }
    }
    if (reason == nullptr) return true;
    logError("unsafe path \"%s\" refused: %s", printable(path).c_str(), reason);
    return false;
}

std::string FileUtils::withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const std::string& p : paths) {
        if (!p.empty()) searchPaths_.push_back(withTrailingSlash(p));
    }
    fullPathCache_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    std::string p = withTrailingSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), p);
    } else {
        searchPaths_.push_back(p);
    }
    fullPathCache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty path brings back the default at the next use, and clearing writableReady_ has the
    // directory created then.
    writablePath_ = withTrailingSlash(path);
    writableReady_ = false;
    fullPathCache_.clear();
}

std::string FileUtils::getWritablePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    return writablePathLocked();
}

// The caller must hold mutex_. It is not recursive, so code already holding it calls this and not
// getWritablePath(), which would deadlock. When creation fails the path is still returned, and the
// next call tries again.
std::string FileUtils::writablePathLocked() {
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    if (!writableReady_) {
        std::error_code ec;
        fs::create_directories(writablePath_, ec);
        if (ec || !fs::is_directory(writablePath_, ec)) {
            logError("FileUtils: cannot create the writable directory \"%s\": %s", writablePath_.c_str(),
                     ec.message().c_str());
        } else {
            writableReady_ = true;
        }
    }
    return writablePath_;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) {
    if (filename.empty() || filename.find('\0') != std::string::npos) return {};
    if (filename.front() == '/') return isRegularFile(filename) ? filename : std::string();

    std::lock_guard<std::mutex> lock(mutex_);
    // A hit is not checked against the disk, so after files change by other means
    // purgeCachedEntries() is needed. Misses are not stored, so a file that appears later is
    // found.
    if (auto it = fullPathCache_.find(filename); it != fullPathCache_.end()) return it->second;

    const std::string writable = writablePathLocked();
    auto probe = [&](const std::string& dir) -> bool {
        std::string candidate = dir + filename;
        if (!isRegularFile(candidate)) return false;
        fullPathCache_.emplace(filename, candidate);
        return true;
    };
    // The writable directory comes first, so a file written there hides one of the same name in
    // the search paths.
    if (probe(writable)) return fullPathCache_[filename];
    for (const std::string& dir : searchPaths_) {
        if (dir == writable) continue;
        if (probe(dir)) return fullPathCache_[filename];
    }
    return {};
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    fullPathCache_.clear();
}

bool FileUtils::isFileExist(const std::string& filename) { return !fullPathForFilename(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) {
    if (path.empty()) return false;
    std::string target = path.front() == '/' ? path : getWritablePath() + path;
    struct stat st {};
    return ::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::getContents(const std::string& filename, std::vector<std::uint8_t>& out) {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) {
        logError("FileUtils: file not found: \"%s\"", printable(filename).c_str());
        return false;
    }
    return readWholeFile(full, out);
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) {
    std::vector<std::uint8_t> bytes;
    if (!getContents(filename, bytes)) bytes.clear();
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& filename) {
    std::vector<std::uint8_t> bytes;
    if (!getContents(filename, bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

// An empty result means refused and already logged; callers stop on it without another message.
std::string FileUtils::writeTarget(const std::string& path, const char* operation) {
    if (path.empty()) {
        logError("FileUtils: %s: empty path", operation);
        return {};
    }
    if (path.front() == '/') {
        if (path.find('\0') != std::string::npos) {
            logError("FileUtils: %s: path contains a NUL byte", operation);
            return {};
        }
        return path;
    }
    if (!isSafeRelativePath(path)) return {};
    return getWritablePath() + path;
}

// Writes a temporary file and renames it over the target, so a reader finds either the old content
// or the whole new one, and a failed write leaves the old file in place.
bool FileUtils::writeDataToFile(const void* data, std::size_t size, const std::string& path, Access access) {
    const std::string target = writeTarget(path, "write");
    if (target.empty()) return false;
    // A null pointer with size 0 is allowed and makes an empty file.
    if (size > 0 && data == nullptr) {
        logError("FileUtils: write \"%s\": no data", target.c_str());
        return false;
    }

    const std::string temporary = temporaryNameFor(target);
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0644;
    // O_EXCL fails rather than reuse an existing file. The mode applies to the new file, which
    // then replaces the target, so the target's earlier mode is not kept.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        logError("FileUtils: cannot write \"%s\": %s", target.c_str(), std::strerror(errno));
        return false;
    }
    // fsync comes before the rename so that the new name does not point to data that has not
    // reached the disk.
    bool ok = writeAll(fd, static_cast<const std::uint8_t*>(data), size) && ::fsync(fd) == 0;
    // Saved because close() and unlink() may overwrite errno before it is logged.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        logError("FileUtils: cannot write \"%s\": %s", target.c_str(), std::strerror(savedErrno));
        return false;
    }
    purgeCachedEntries();
    return true;
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path) {
    return writeDataToFile(data.data(), data.size(), path);
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& path) {
    return writeDataToFile(text.data(), text.size(), path);
}

bool FileUtils::createDirectory(const std::string& path) {
    const std::string target = writeTarget(path, "create directory");
    if (target.empty()) return false;
    std::error_code ec;
    // Success is judged by whether a directory exists afterwards, so one that was there before
    // counts.
    fs::create_directories(target, ec);
    if (fs::is_directory(target)) return true;
    logError("FileUtils: cannot create directory \"%s\": %s", target.c_str(),
             ec ? ec.message().c_str() : "a file of that name exists");
    return false;
}

bool FileUtils::removeFile(const std::string& path) {
    const std::string target = writeTarget(path, "remove");
    if (target.empty()) return false;
    // lstat looks at a link itself, so unlink removes the link and not what it points to. Zeroing
    // st matters: if lstat fails, S_ISDIR is false and the log gives the errno text.
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || ::unlink(target.c_str()) != 0) {
        logError("FileUtils: cannot remove \"%s\": %s", target.c_str(),
                 S_ISDIR(st.st_mode) ? "it is a directory" : std::strerror(errno));
        return false;
    }
    purgeCachedEntries();
    return true;
}

bool FileUtils::removeDirectory(const std::string& path) {
    const std::string target = writeTarget(path, "remove directory");
    if (target.empty()) return false;
    std::error_code ec;
    // A trailing '/' would add an empty last component and spoil the comparison below.
    auto canonicalOf = [&ec](std::string p) {
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        return fs::weakly_canonical(p, ec);
    };
    const fs::path canonical = canonicalOf(target);
    const fs::path writable = canonicalOf(getWritablePath());
    const fs::path relation = writable.lexically_relative(canonical);
    // True for a directory that contains the writable one. With writable "/data/app", "/data"
    // gives "app" and is refused, "/data/app/cache" gives ".." and passes, and "/data/app" itself
    // gives "." and passes.
    const bool isAncestorOfWritable = !relation.empty() && *relation.begin() != ".." && relation != ".";
    if (canonical == canonical.root_path() || isAncestorOfWritable) {
        logError("FileUtils: refusing to remove directory \"%s\"", target.c_str());
        return false;
    }
    if (!fs::is_directory(canonical, ec)) {
        logError("FileUtils: cannot remove directory \"%s\": not a directory", target.c_str());
        return false;
    }
    fs::remove_all(canonical, ec);
    // Done before the error check, because remove_all may have deleted part of the tree.
    purgeCachedEntries();
    if (ec) {
        logError("FileUtils: cannot remove directory \"%s\": %s", target.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::FileUtils", engine::ResetRank::kPlatform,
                                                        &engine::FileUtils::resetInstance};
