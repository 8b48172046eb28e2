/*
 * Holds the host's device strings and fills them singly through set() or in bulk from settings
 * text. loadSettingsFile() reads the bytes and passes them to loadSettingsText(), which parses
 * JSON or lines into key and value pairs, checks them and only then assigns them. field() is the
 * one place that ties a key to its member, so a new key has to be added there.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/SingletonRegistry.h"

#include <utility>
#include <vector>

#include <rapidjson/document.h>

namespace engine {
namespace {

std::unique_ptr<DeviceInfo>& instance() {
    static std::unique_ptr<DeviceInfo> info;
    return info;
}

// Dropping '\r' lets files with CRLF line ends parse. For " ab\r" first is 1 and the last kept
// index is 2, so the length is 2 - 1 + 1 = 2.
std::string_view trim(std::string_view s) {
    const char* spaces = " \t\r";
    const std::size_t first = s.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(spaces) - first + 1);
}

// Returns null for a usable value, else a phrase that completes the caller's log line. The
// unsigned cast keeps bytes from 0x80 up, such as UTF-8 text, from counting as below 0x20.
const char* valueProblem(std::string_view value) {
    if (value.size() > DeviceInfo::kMaxValueLength) return "is too long";
    for (char c : value) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "contains a control character";
    }
    return nullptr;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// On false, out may already hold some pairs; the caller has to discard them.
bool parseJson(std::string_view text, const std::string& source, Pairs& out) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        logError("%s: not a JSON object of strings", source.c_str());
        return false;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (!it->value.IsString()) {
            logError("%s: the value of \"%s\" is not a string", source.c_str(), it->name.GetString());
            return false;
        }
        // Lengths are passed along so that a NUL inside a value is kept and later refused by
        // valueProblem() rather than cutting the value short.
        out.emplace_back(std::string(it->name.GetString(), it->name.GetStringLength()),
                         std::string(it->value.GetString(), it->value.GetStringLength()));
    }
    return true;
}

bool parseLines(std::string_view text, const std::string& source, Pairs& out) {
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // A last line without '\n' gives npos, which takes the rest and ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // Only the first '=' splits, so "channel=a=b" has the value "a=b"; "version=" is accepted
        // with an empty value.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)).empty()) {
            logError("%s:%zu: expected key=value", source.c_str(), lineNumber);
            return false;
        }
        out.emplace_back(std::string(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1))));
    }
    return true;
}

} // namespace

DeviceInfo* DeviceInfo::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new DeviceInfo());
    return p.get();
}

void DeviceInfo::resetInstance() { instance().reset(); }

std::string* DeviceInfo::field(std::string_view key) {
    if (key == "deviceId") return &deviceId_;
    if (key == "subscriberId") return &subscriberId_;
    if (key == "simId") return &simId_;
    if (key == "version") return &version_;
    if (key == "channel") return &channel_;
    return nullptr;
}

bool DeviceInfo::set(std::string_view key, std::string_view value) {
    std::string* target = field(key);
    if (target == nullptr) {
        logError("device settings: unknown key \"%.*s\"", static_cast<int>(key.size()), key.data());
        return false;
    }
    if (const char* problem = valueProblem(value)) {
        logError("device settings: the value of \"%.*s\" %s", static_cast<int>(key.size()), key.data(), problem);
        return false;
    }
    target->assign(value);
    return true;
}

bool DeviceInfo::loadSettingsText(std::string_view text, const std::string& sourceName) {
    Pairs pairs;
    const std::string_view body = trim(text);
    // '[' counts too, so an array is reported as bad JSON instead of as a bad line.
    const bool looksLikeJson = !body.empty() && (body.front() == '{' || body.front() == '[');
    const bool parsed = looksLikeJson ? parseJson(body, sourceName, pairs) : parseLines(text, sourceName, pairs);
    if (!parsed) return false;
    Pairs accepted;
    for (auto& [key, value] : pairs) {
        if (field(key) == nullptr) {
            logWarning("%s: unknown key \"%s\" ignored", sourceName.c_str(), key.c_str());
            continue;
        }
        if (const char* problem = valueProblem(value)) {
            logError("%s: the value of \"%s\" %s", sourceName.c_str(), key.c_str(), problem);
            return false;
        }
        accepted.emplace_back(std::move(key), std::move(value));
    }
    // Nothing was assigned until here, so a bad value late in the text leaves the settings as they
    // were. field() can not be null for accepted keys, and a repeated key ends with its last
    // value.
    for (const auto& [key, value] : accepted) *field(key) = value;
    return true;
}

bool DeviceInfo::loadSettingsFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!FileUtils::getInstance()->getContents(path, bytes)) return false;
    return loadSettingsText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::DeviceInfo", engine::ResetRank::kPlatform,
                                                        &engine::DeviceInfo::resetInstance};
