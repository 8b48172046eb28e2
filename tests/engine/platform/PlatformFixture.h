#pragma once
// A fresh temporary writable directory and fresh platform singletons per test.

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory with a trailing '/'.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// Writes a file directly, bypassing FileUtils (fixtures, outside changes).
void writeRaw(const std::string& path, const std::string& contents);
std::string readRaw(const std::string& path);
std::vector<std::string> listDirectory(const std::string& path);

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }

    TempDir root_;
    std::string writable_;
};

} // namespace platform_test
