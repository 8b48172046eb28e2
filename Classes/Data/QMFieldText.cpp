/*
 * Turns field text into values: delimited lists, hex colours, rich text runs and JSON rewards. The
 * functions keep no state, so calls are independent; richText builds on split and color3B, which
 * builds on hexToInt, and both reward readers share rewardFrom. Bad input gives a fallback value
 * instead of an exception.
 */
#include "Classes/Data/QMFieldText.h"

#include <cstdint>

#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/base/NumberCast.h"

namespace {

// A missing or non-numeric member reads 0. Fractions and numbers beyond int go through the
// saturating cast, as GetInt is valid only when IsInt holds. The value passed in must be an
// object.
int memberInt(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsNumber()) return 0;
    return it->value.IsInt() ? it->value.GetInt() : engine::saturatingIntFromFile(it->value.GetDouble(), key);
}

Reward rewardFrom(const rapidjson::Value& object) {
    Reward r;
    r.mainType = memberInt(object, "mainType");
    r.subType = memberInt(object, "subType");
    r.count = memberInt(object, "count");
    return r;
}

} // namespace

// With delimiters ",;" the text "1,2;;3" gives "1", "2", "3": the empty piece between the
// semicolons is dropped. Without delimiters the whole text is one piece.
std::vector<std::string> QMFieldText::split(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Each character shifts the result by one hex digit, so "1F" gives 1 * 16 + 15 = 31. Beyond eight
// characters the leading digits fall off the top; unsigned arithmetic keeps that well defined.
int QMFieldText::hexToInt(const std::string& text) {
    uint32_t result = 0;
    for (char c : text) {
        result <<= 4;
        if (c >= '0' && c <= '9')
            result += uint32_t(c - '0');
        else if (c >= 'A' && c <= 'Z')
            result += uint32_t(c - 55);
        else if (c >= 'a' && c <= 'z')
            result += uint32_t(c - 87);
    }
    return int(result);
}

// Positions 1, 3 and 5 step over the leading '#': "#FF8000" gives 255, 128, 0.
engine::Color3B QMFieldText::color3B(const std::string& text) {
    auto component = [&](size_t pos) -> uint8_t {
        if (pos >= text.size()) return 0;
        return uint8_t(hexToInt(text.substr(pos, 2)) & 0xFF);
    };
    return engine::Color3B(component(1), component(3), component(5));
}

// Plain characters collect in run until markup or the end flushes them as one white part.
// "Hi{hh}you" gives the text "Hi", a line break and the text "you".
std::vector<RichTextPart> QMFieldText::richText(const std::string& text) {
    std::vector<RichTextPart> parts;
    std::string run;
    auto flushRun = [&] {
        if (!run.empty()) parts.push_back({RichTextPart::Text, run, engine::Color3B::WHITE});
        run.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '{') {
            run += text[i++];
            continue;
        }
        size_t close = text.find('}', i + 1);
        if (close == std::string::npos) {
            // An unclosed brace is shown as it stands.
            run.append(text, i, std::string::npos);
            break;
        }
        // The text before the brace must go out first, or it would appear after the markup's part.
        flushRun();
        std::string markup = text.substr(i + 1, close - i - 1);
        if (markup == "hh") {
            parts.push_back({RichTextPart::LineBreak, "", engine::Color3B::WHITE});
        } else if (!markup.empty()) {
            auto pieces = split(markup, "|");
            // Markup with fewer than two non-empty pieces shows nothing, and pieces after the
            // second are ignored.
            if (pieces.size() >= 2) parts.push_back({RichTextPart::Text, pieces[1], color3B(pieces[0])});
        }
        i = close + 1;
    }
    flushRun();
    return parts;
}

std::vector<Reward> QMFieldText::rewards(const std::string& json) {
    std::vector<Reward> rewards;
    // Empty text means no rewards, so it returns before the parser could log it as an error.
    if (json.empty()) return rewards;
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        engine::logError("reward list is not a JSON array: %s", json.c_str());
        return rewards;
    }
    for (const auto& item : doc.GetArray()) {
        if (item.IsObject()) rewards.push_back(rewardFrom(item));
    }
    return rewards;
}

// The main type 1 fallback covers only text that is not a JSON object; an object lacking
// "mainType" gets 0 from memberInt.
Reward QMFieldText::reward(const std::string& json) {
    Reward reward;
    reward.mainType = 1;
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return reward;
    return rewardFrom(doc);
}
