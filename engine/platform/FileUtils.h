#pragma once
// File access for the engine and the game: search paths, the writable
// directory, whole-file reads and atomic writes.
//
// Resolution order of a relative name ("data/SD_Hero.json"):
//   1. the writable directory (so files refreshed by the data update shadow
//      the packaged copies),
//   2. each search path, in the order set (the host puts assets/ there).
// A search path equal to the writable directory is not searched twice.
// Absolute names are used as they stand. Resolved names are cached; the cache
// is cleared when the search paths or the writable directory change, when a
// file is written or removed through this class, and by purgeCachedEntries().
//
// Bytes are std::vector<std::uint8_t> throughout.
//
// Writing operations (writeDataToFile, createDirectory, removeFile,
// removeDirectory) take an absolute path or a path relative to the writable
// directory; a relative one must pass isSafeRelativePath. They never resolve
// through the search paths.
//
// A missing or unreadable file is a false or empty return with a logged error,
// never a crash or an exception. All members are safe to call from any thread
// (the data update writes from worker threads); the singleton itself is created
// and reset on the main thread.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance (search paths, writable directory, cache); the next
    // getInstance starts with none. Tests only.
    static void resetInstance();

    // The one check for every path built from table fields, server data or
    // archive entry names. Refuses the empty path, absolute paths, any ".."
    // segment, backslashes and NUL bytes, logging the reason.
    static bool isSafeRelativePath(std::string_view path);

    // Search paths are kept with a trailing '/'. Relative ones are relative to
    // the process's working directory.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The writable directory, with a trailing '/'. Until a host sets one it is
    // $XDG_DATA_HOME/quillmere/ (or ~/.local/share/quillmere/, or
    // ./quillmere-data/ without a home). Created on first use.
    void setWritablePath(const std::string& path);
    std::string getWritablePath();

    // The full path of an existing regular file, or "" when no search location
    // holds it (not logged: callers often only probe).
    std::string fullPathForFilename(const std::string& filename);
    void purgeCachedEntries();

    bool isFileExist(const std::string& filename);
    // A directory, absolute or relative to the writable directory.
    bool isDirectoryExist(const std::string& path);

    // Whole-file reads through the search paths. The bool form tells an empty
    // file from a missing one; the others return empty on failure.
    bool getContents(const std::string& filename, std::vector<std::uint8_t>& out);
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename);
    std::string getStringFromFile(const std::string& filename);

    // Writes to a temporary file beside the target, then renames it over the
    // target: readers see the old file or the new one, never a part. On failure
    // the temporary file is removed and the target is left as it was. The
    // parent directory must exist.
    // OwnerOnly files are created readable by the user alone (0600), for keys.
    enum class Access { Shared, OwnerOnly };
    bool writeDataToFile(const void* data, std::size_t size, const std::string& path, Access access = Access::Shared);
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path);
    bool writeStringToFile(std::string_view text, const std::string& path);

    // Creates the directory and its missing parents; true when it exists after.
    bool createDirectory(const std::string& path);
    // False when the file is absent or cannot be removed.
    bool removeFile(const std::string& path);
    // Removes the directory with everything under it. Refuses "/" and the
    // writable directory's parents.
    bool removeDirectory(const std::string& path);

private:
    FileUtils() = default;

    static std::string withTrailingSlash(std::string path);
    std::string writablePathLocked();
    // Absolute target of a writing operation, or "" (logged) when unusable.
    std::string writeTarget(const std::string& path, const char* operation);

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    bool writableReady_ = false;
    std::unordered_map<std::string, std::string> fullPathCache_;
};

} // namespace engine
