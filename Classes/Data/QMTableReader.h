#pragma once
// The reading rules every static table shares.
//
// A table file is a JSON array of flat objects, one record per object, read
// through the engine's search paths (a refreshed copy in the writable
// directory wins over the packaged one). Value kinds:
//   integer  JSON integer              -> int (a decimal is truncated)
//   number   JSON integer or decimal   -> float
//   whole    JSON integer or decimal   -> int: the float truncated toward zero
//   flag     JSON integer              -> bool, true when not 0
//   text     JSON string               -> std::string
//   file     JSON string naming an asset path piece; refused (logged, read as
//            "") when it fails the engine's path check
// A missing key, or a value of another JSON kind, reads as 0, false or "".
//
// Bad input loses as little as it can: an unreadable or unparsable file, a
// root that is not an array and a row that is not an object are logged with
// the file name (and row index) and skipped; a row whose JSON text field does
// not parse is logged and skipped alone, and the rows after it are read.

#include <functional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

// Where a row comes from, for the log lines about it.
struct QMRowContext {
    std::string_view file;
    int row = 0;

    // Logs that the row is skipped because of `key`.
    void reject(std::string_view key, std::string_view why) const;
};

class QMTableReader {
public:
    // A row handler answers false when it rejects the row; the reader logs
    // nothing more for it (the handler said why through QMRowContext::reject).
    using RowHandler = std::function<bool(const rapidjson::Value& row, const QMRowContext& ctx)>;

    // Reads the file and hands every object row to `onRow`, in file order.
    // Answers false when the file is missing, does not parse or is not an
    // array (logged); the table then gets no rows from it.
    static bool forEachRow(const std::string& path, const RowHandler& onRow);

    // The file's text through the search paths; "" when it is missing.
    static std::string readText(const std::string& path);

    enum class Embedded { Absent, Parsed, Rejected };
    enum class Shape { Array, Object };
    // The JSON text under `key`: Absent when the key is missing or its text
    // empty, Parsed into `out` when it is JSON of that shape, Rejected (and
    // logged through ctx) otherwise.
    static Embedded readEmbedded(const rapidjson::Value& row, const char* key, Shape shape, const QMRowContext& ctx,
                                 rapidjson::Document& out);

    // Parses JSON held inside a string field. Empty text is not parsed and
    // answers false, as does text that is not strict JSON.
    static bool parseEmbedded(const std::string& text, rapidjson::Document& out);

    static int getInt(const rapidjson::Value& row, const char* key);
    static float getNumber(const rapidjson::Value& row, const char* key);
    static int getWhole(const rapidjson::Value& row, const char* key);
    static bool getFlag(const rapidjson::Value& row, const char* key);
    static std::string getText(const rapidjson::Value& row, const char* key);
    // Text that names a file or a piece of an asset path.
    static std::string getFileName(const rapidjson::Value& row, const char* key, const QMRowContext& ctx);

    // The same conversions for a value already found.
    static int toInt(const rapidjson::Value& value);
    static float toNumber(const rapidjson::Value& value);
    static int toWhole(const rapidjson::Value& value);
    static bool toFlag(const rapidjson::Value& value);
    static std::string toText(const rapidjson::Value& value);
    static std::string toFileName(const rapidjson::Value& value, const char* key, const QMRowContext& ctx);
};
