#pragma once
// A record described once: which JSON key fills which member, by which value
// kind (see QMTableReader). Tables list their plain fields here and add code
// only for what is not a plain field (JSON texts, composite members).
//
//   static const QMRecordLayout<Sound_Info> layout{
//       {"id", &Sound_Info::id}, {"fileName", &Sound_Info::fileName, QMValueKind::File}};

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "Classes/Data/QMTableReader.h"

enum class QMValueKind { Integer, Number, Whole, Flag, Text, File };

template <class R>
struct QMField {
    using Member = std::variant<int R::*, float R::*, bool R::*, std::string R::*>;

    QMField(const char* k, int R::* m, QMValueKind kd = QMValueKind::Integer) : key(k), member(m), kind(kd) {}
    QMField(const char* k, float R::* m) : key(k), member(m), kind(QMValueKind::Number) {}
    QMField(const char* k, bool R::* m) : key(k), member(m), kind(QMValueKind::Flag) {}
    QMField(const char* k, std::string R::* m, QMValueKind kd = QMValueKind::Text) : key(k), member(m), kind(kd) {}

    const char* key;
    Member member;
    QMValueKind kind;
};

template <class R>
class QMRecordLayout {
public:
    QMRecordLayout(std::initializer_list<QMField<R>> fields) : m_fields(fields) {}

    // Not inlined: GCC otherwise warns about the text branch of records that
    // have no text member, which never runs.
    [[gnu::noinline]] void read(const rapidjson::Value& row, R& record, const QMRowContext& ctx) const
    {
        for (const auto& f : m_fields) {
            if (auto* m = std::get_if<int R::*>(&f.member)) {
                record.*(*m) = f.kind == QMValueKind::Whole ? QMTableReader::getWhole(row, f.key)
                                                            : QMTableReader::getInt(row, f.key);
            } else if (auto* fm = std::get_if<float R::*>(&f.member)) {
                record.*(*fm) = QMTableReader::getNumber(row, f.key);
            } else if (auto* bm = std::get_if<bool R::*>(&f.member)) {
                record.*(*bm) = QMTableReader::getFlag(row, f.key);
            } else if (auto* sm = std::get_if<std::string R::*>(&f.member)) {
                record.*(*sm) = f.kind == QMValueKind::File ? QMTableReader::getFileName(row, f.key, ctx)
                                                            : QMTableReader::getText(row, f.key);
            }
        }
    }

private:
    std::vector<QMField<R>> m_fields;
};
