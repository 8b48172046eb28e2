#pragma once
// A record described once: which JSON key fills which member, by which value
// kind (see QMTableReader). Tables list their plain fields here and add code
// only for what is not a plain field (JSON texts, composite members).
//
//   static const QMRecordLayout<Sound_Info> layout{
//       {"id", &Sound_Info::id}, {"fileName", &Sound_Info::fileName, QMValueKind::File}};

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "Classes/Data/QMTableReader.h"

enum class QMValueKind { Integer, Number, Whole, Flag, Text, File };

template <class R>
struct QMField {
    using Member = std::variant<int R::*, float R::*, bool R::*, std::string R::*>;

    QMField(const char* k, int R::*m, QMValueKind kd = QMValueKind::Integer) : key(k), member(m), kind(kd) {}
    QMField(const char* k, float R::*m) : key(k), member(m), kind(QMValueKind::Number) {}
    QMField(const char* k, bool R::*m) : key(k), member(m), kind(QMValueKind::Flag) {}
    QMField(const char* k, std::string R::*m, QMValueKind kd = QMValueKind::Text) : key(k), member(m), kind(kd) {}

    const char* key;
    Member member;
    QMValueKind kind;
};

template <class R>
class QMRecordLayout {
public:
    // At most 64 fields, so that one word remembers which were read.
    QMRecordLayout(std::initializer_list<QMField<R>> fields) : m_fields(fields) {
        for (size_t i = 0; i < m_fields.size(); ++i) m_byKey.emplace(m_fields[i].key, i);
    }

    // Walks the row's members once; keys the layout lacks are ignored and
    // fields the row lacks keep their defaults (0, false, ""). When a key
    // repeats inside one row, its first value counts.
    // Not inlined: GCC otherwise warns about the text branch of records that
    // have no text member, which never runs.
    [[gnu::noinline]] void read(const rapidjson::Value& row, R& record, const QMRowContext& ctx) const {
        uint64_t seen = 0;
        for (const auto& m : row.GetObject()) {
            auto it = m_byKey.find(std::string_view(m.name.GetString(), m.name.GetStringLength()));
            if (it == m_byKey.end()) continue;
            const uint64_t bit = uint64_t(1) << (it->second % 64);
            if (seen & bit) continue;
            seen |= bit;
            const QMField<R>& f = m_fields[it->second];
            const rapidjson::Value& v = m.value;
            if (auto* im = std::get_if<int R::*>(&f.member)) {
                record.*(*im) = f.kind == QMValueKind::Whole ? QMTableReader::toWhole(v) : QMTableReader::toInt(v);
            } else if (auto* fm = std::get_if<float R::*>(&f.member)) {
                record.*(*fm) = QMTableReader::toNumber(v);
            } else if (auto* bm = std::get_if<bool R::*>(&f.member)) {
                record.*(*bm) = QMTableReader::toFlag(v);
            } else if (auto* sm = std::get_if<std::string R::*>(&f.member)) {
                record.*(*sm) =
                    f.kind == QMValueKind::File ? QMTableReader::toFileName(v, f.key, ctx) : QMTableReader::toText(v);
            }
        }
    }

private:
    std::vector<QMField<R>> m_fields;
    std::unordered_map<std::string_view, size_t> m_byKey;
};
