#pragma once
// A scratch folder of the running test case under the test temp directory,
// named by a prefix, the case and the process: ctest runs the cases of one
// program side by side, and the other worktrees of the machine run the same
// programs in the same /tmp, so nothing shorter is unique.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace enginetest {

inline std::filesystem::path testTempFolder(const std::string& prefix) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return std::filesystem::path(::testing::TempDir()) /
           (prefix + "_" + name + "_" + std::to_string(static_cast<long>(::getpid())));
}

} // namespace enginetest
