#pragma once
// A throw-away data folder for table tests: files written here are what the
// tables read through the engine's search paths. It also gives each test a
// fresh data manager, an in-memory key-value store and an empty writable
// directory, and drops them again afterwards.

#include <string>

class TableFolder {
public:
    TableFolder();
    ~TableFolder();
    TableFolder(const TableFolder&) = delete;
    TableFolder& operator=(const TableFolder&) = delete;

    // Writes `text` to "<folder>/<name>" (e.g. "data/SD_Hero.json").
    void write(const std::string& name, const std::string& text) const;
    const std::string& path() const { return m_root; }

    // Search paths on the packaged sample data instead.
    static void useSampleAssets();

private:
    std::string m_root;
    std::string m_writable;
};
