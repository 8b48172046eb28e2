/*
 * Turns table files into rows and JSON values into plain C++ values. forEachRow reads the text,
 * parses it in place and passes each object row to a handler with a context that names the file
 * and row for log lines. The get functions look a key up and pass the value to the matching to
 * function, or give the default when it is absent. JSON held inside a text field is parsed into a
 * separate document by readEmbedded.
 */
#include "Classes/Data/QMTableReader.h"

#include <cmath>
#include <limits>
#include <vector>

#include <rapidjson/error/en.h>

#include "Classes/Data/QMNumbers.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

int clampToInt(double value) { return QMNumbers::truncateToInt(value); }

// Null covers both a missing key and a row that is no object, so the getters can take array
// entries of unknown kind.
const rapidjson::Value* member(const rapidjson::Value& row, const char* key) {
    if (!row.IsObject()) return nullptr;
    auto it = row.FindMember(key);
    return it == row.MemberEnd() ? nullptr : &it->value;
}

} // namespace

void QMRowContext::reject(std::string_view key, std::string_view why) const {
    // A string_view need not end in a zero byte, so each one is printed with its length, which
    // printf wants as an int.
    engine::logError("%.*s: row %d skipped: \"%.*s\" %.*s", int(file.size()), file.data(), row, int(key.size()),
                     key.data(), int(why.size()), why.data());
}

std::string QMTableReader::readText(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    if (files->fullPathForFilename(path).empty()) return {};
    return files->getStringFromFile(path);
}

bool QMTableReader::forEachRow(const std::string& path, const RowHandler& onRow) {
    std::string text = readText(path);
    if (text.empty()) {
        engine::logWarning("%s: missing or empty, table left empty", path.c_str());
        return false;
    }
    // In place: the strings of the document point into `text`, which lives
    // as long as the document. Its nodes go to a buffer kept between files
    // (main thread only), which spares the heap a round trip per table.
    static std::vector<char> nodeBuffer(size_t(256) * 1024);
    // The pool fills this buffer first and takes heap chunks only when a file needs more. As the
    // buffer is static, a row handler must not call forEachRow: the inner parse would overwrite
    // the nodes the outer loop is still reading.
    rapidjson::MemoryPoolAllocator<> nodes(nodeBuffer.data(), nodeBuffer.size());
    rapidjson::Document doc(&nodes);
    // Parsing rewrites the text itself, and document, pool and text all end with this call, so
    // handlers must copy what they keep.
    doc.ParseInsitu(text.data());
    if (doc.HasParseError()) {
        engine::logError("%s: not valid JSON at offset %zu (%s), table left empty", path.c_str(), doc.GetErrorOffset(),
                         rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    if (!doc.IsArray()) {
        engine::logError("%s: the root is not an array, table left empty", path.c_str());
        return false;
    }
    QMRowContext ctx{path, 0};
    for (const auto& row : doc.GetArray()) {
        if (!row.IsObject()) {
            engine::logError("%s: row %d skipped: not an object", path.c_str(), ctx.row);
        } else {
            // The handler's answer is not used here; a rejected row neither stops the loop nor
            // makes the file fail.
            onRow(row, ctx);
        }
        // Skipped rows count too, so the logged number is the position in the array, from 0.
        ++ctx.row;
    }
    return true;
}

bool QMTableReader::parseEmbedded(const std::string& text, rapidjson::Document& out) {
    if (text.empty()) return false;
    // Unlike the in-place parse above, this copies strings into the document, so it stays valid
    // after the caller's text is gone, as readEmbedded needs.
    out.Parse(text.data(), text.size());
    return !out.HasParseError();
}

QMTableReader::Embedded QMTableReader::readEmbedded(const rapidjson::Value& row, const char* key, Shape shape,
                                                    const QMRowContext& ctx, rapidjson::Document& out) {
    const std::string text = getText(row, key);
    if (text.empty()) return Embedded::Absent;
    const bool parsed = parseEmbedded(text, out);
    // The shape is tested only after a good parse; valid JSON of the wrong shape is rejected like
    // broken text.
    if (parsed && (shape == Shape::Array ? out.IsArray() : out.IsObject())) return Embedded::Parsed;
    ctx.reject(key, shape == Shape::Array ? "is not a JSON array" : "is not a JSON object");
    return Embedded::Rejected;
}

int QMTableReader::toInt(const rapidjson::Value& value) {
    if (value.IsInt()) return value.GetInt();
    // Decimals and integers beyond the int range, such as 3000000000, take this path.
    if (value.IsNumber()) return clampToInt(value.GetDouble());
    return 0;
}

float QMTableReader::toNumber(const rapidjson::Value& value) {
    return value.IsNumber() ? float(value.GetDouble()) : 0.0f;
}

int QMTableReader::getInt(const rapidjson::Value& row, const char* key) {
    const auto* v = member(row, key);
    return v ? toInt(*v) : 0;
}

float QMTableReader::getNumber(const rapidjson::Value& row, const char* key) {
    const auto* v = member(row, key);
    return v ? toNumber(*v) : 0.0f;
}

// Going through float first loses digits above 2^24: 16777217 comes out as 16777216, while toInt
// keeps it exact.
int QMTableReader::toWhole(const rapidjson::Value& value) { return clampToInt(double(toNumber(value))); }

bool QMTableReader::toFlag(const rapidjson::Value& value) {
    if (value.IsBool()) return value.GetBool();
    // Any nonzero number counts, even 0.5; a string such as "true" reads as false.
    return value.IsNumber() && value.GetDouble() != 0.0;
}

std::string QMTableReader::toText(const rapidjson::Value& value) {
    if (!value.IsString()) return {};
    // The explicit length keeps text that contains a zero byte whole.
    return std::string(value.GetString(), value.GetStringLength());
}

int QMTableReader::getWhole(const rapidjson::Value& row, const char* key) {
    const auto* v = member(row, key);
    return v ? toWhole(*v) : 0;
}

bool QMTableReader::getFlag(const rapidjson::Value& row, const char* key) {
    const auto* v = member(row, key);
    return v && toFlag(*v);
}

std::string QMTableReader::getText(const rapidjson::Value& row, const char* key) {
    const auto* v = member(row, key);
    return v ? toText(*v) : std::string();
}

std::string QMTableReader::getFileName(const rapidjson::Value& row, const char* key, const QMRowContext& ctx) {
    const auto* v = member(row, key);
    return v ? toFileName(*v, key, ctx) : std::string();
}

std::string QMTableReader::toFileName(const rapidjson::Value& value, const char* key, const QMRowContext& ctx) {
    std::string name = toText(value);
    // Empty means no file and is not logged; a refused name empties only this field and the row
    // goes on.
    if (name.empty() || engine::FileUtils::isSafeRelativePath(name)) return name;
    engine::logError("%.*s: row %d: \"%s\" is not a safe asset name, read as empty", int(ctx.file.size()),
                     ctx.file.data(), ctx.row, key);
    return {};
}
