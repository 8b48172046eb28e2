#pragma once
// What every harness shares: quiet logs and a scratch folder of its own.
//
// Harnesses are libFuzzer programs (LLVMFuzzerTestOneInput); each keeps
// nothing from one input to the next but what it sets up once, so a crash
// replays from its input alone (fuzz_<target> crash-file).

#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzzsupport {

// Only errors reach stderr: a rejected input is the normal case here.
inline void quietLogs() { engine::setLogThreshold(engine::LogLevel::Error); }

// A folder of this process's own under the temporary folder, made once and
// removed at exit (or by the next harness, when this one crashed).
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path temp = std::filesystem::temp_directory_path();
        // A harness that crashed (abort, a sanitizer report) ran no exit handler: its folder goes here.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(temp, ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("qm-fuzz-", 0) == 0 && !std::filesystem::exists("/proc/" + name.substr(8))) {
                std::filesystem::remove_all(entry.path(), ignored);
            }
        }
        std::filesystem::path base = temp / ("qm-fuzz-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDir(), ignored);
        });
        return base;
    }();
    return dir;
}

inline std::string_view asText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Splits the input at the first byte 0x00: two independent inputs in one.
inline std::pair<std::string_view, std::string_view> splitAtNul(std::string_view input) {
    const size_t at = input.find('\0');
    if (at == std::string_view::npos) return {input, {}};
    return {input.substr(0, at), input.substr(at + 1)};
}

} // namespace fuzzsupport
