/*
 * Implements a tagged value: type_ says which member is live, with scalars sharing one union and
 * each container held through its own pointer. Whenever type_ names a container, the matching
 * pointer is set; constructors, copies, moves and clear all keep that pairing, and the mutable
 * readers and the comparison dereference on the strength of it. Readers switch on type_ and
 * convert, mostly by way of double or int, with the saturating helpers narrowing the result.
 */
#include "engine/base/Value.h"

#include "engine/base/NumberCast.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// The empty containers are function-local statics, built on first use, so the const readers can
// return a reference even when nothing is held and even during static initialization.
const ValueVector& emptyVector() {
    static const ValueVector v;
    return v;
}
const ValueMap& emptyMap() {
    static const ValueMap m;
    return m;
}
const ValueMapIntKey& emptyIntKeyMap() {
    static const ValueMapIntKey m;
    return m;
}

// Without a precision, to_chars writes the shortest text that reads back to the same T. Keeping
// float as float matters: 0.1f gives "0.1", while widened to double it would give a long tail of
// digits. The buffer is ample for that form.
template <class T>
std::string shortest(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(uint8_t v) : type_(Type::Byte) { scalar_.byte = v; }
Value::Value(int v) : type_(Type::Integer) { scalar_.integer = v; }
Value::Value(unsigned v) : type_(Type::Unsigned) { scalar_.unsignedInteger = v; }
Value::Value(float v) : type_(Type::Float) { scalar_.floating = v; }
Value::Value(double v) : type_(Type::Double) { scalar_.doubleFloating = v; }
Value::Value(bool v) : type_(Type::Boolean) { scalar_.boolean = v; }
// A null pointer becomes an empty string, not a None value.
Value::Value(const char* v) : type_(Type::String), string_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::String), string_(std::move(v)) {}
Value::Value(ValueVector v) : type_(Type::Vector), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(ValueMapIntKey v) : type_(Type::IntKeyMap), intKeyMap_(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : type_(other.type_), scalar_(other.scalar_), string_(std::move(other.string_)), vector_(std::move(other.vector_)),
      map_(std::move(other.map_)), intKeyMap_(std::move(other.intKeyMap_)) {
    // Moving the pointers out leaves other's type_ unchanged, so it must be reset: a type of
    // Vector with a null pointer would make asValueVector dereference null.
    other.clear();
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before this value changes, because other may be an element inside
        // this value's own container, and replacing the container first would destroy the source.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        scalar_ = other.scalar_;
        string_ = std::move(other.string_);
        vector_ = std::move(other.vector_);
        map_ = std::move(other.map_);
        intKeyMap_ = std::move(other.intKeyMap_);
        other.clear();
    }
    return *this;
}

Value::~Value() = default;

// Copying a container copies its elements through Value's copy constructor, so nested containers
// are duplicated down to the leaves and no pointer is shared.
void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    scalar_ = other.scalar_;
    string_ = other.string_;
    vector_ = other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr;
    map_ = other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr;
    intKeyMap_ = other.intKeyMap_ ? std::make_unique<ValueMapIntKey>(*other.intKeyMap_) : nullptr;
}

void Value::clear() {
    type_ = Type::None;
    scalar_ = {};
    string_.clear();
    vector_.reset();
    map_.reset();
    intKeyMap_.reset();
}

bool Value::isNumber() const {
    switch (type_) {
        case Type::Byte:
        case Type::Integer:
        case Type::Unsigned:
        case Type::Float:
        case Type::Double: return true;
        default: return false;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Byte: return scalar_.byte;
        case Type::Integer: return scalar_.integer;
        case Type::Unsigned: return scalar_.unsignedInteger;
        case Type::Float: return scalar_.floating;
        case Type::Double: return scalar_.doubleFloating;
        case Type::Boolean: return scalar_.boolean ? 1.0 : 0.0;
        case Type::String: return std::strtod(string_.c_str(), nullptr);
        default: return 0.0;
    }
}

float Value::asFloat() const {
    if (type_ == Type::Float) return scalar_.floating;
    // Parsed directly as float, which avoids rounding twice, first to double and then to float.
    // Text that doesn't start with a number gives 0.
    if (type_ == Type::String) return std::strtof(string_.c_str(), nullptr);
    return saturatingFloat(asDouble());
}

int Value::asInt() const {
    switch (type_) {
        case Type::Byte: return scalar_.byte;
        case Type::Integer: return scalar_.integer;
        // Widened first so that large values stay positive: 4000000000 reaches the helper as
        // itself, where a plain cast to a 32-bit int would make it negative.
        case Type::Unsigned: return saturatingInt(static_cast<long long>(scalar_.unsignedInteger));
        case Type::Float: return saturatingInt(double(scalar_.floating));
        case Type::Double: return saturatingInt(scalar_.doubleFloating);
        case Type::Boolean: return scalar_.boolean ? 1 : 0;
        case Type::String: return parseIntSaturating(string_);
        default: return 0;
    }
}

unsigned Value::asUnsignedInt() const {
    switch (type_) {
        case Type::Unsigned: return scalar_.unsignedInteger;
        case Type::String: return saturatingUnsigned(std::strtod(string_.c_str(), nullptr));
        case Type::Float: return saturatingUnsigned(double(scalar_.floating));
        case Type::Double: return saturatingUnsigned(scalar_.doubleFloating);
        // Byte, Integer and Boolean go through asInt, and so does None or a container, which gives
        // 0.
        default: return static_cast<unsigned>(asInt());
    }
}

// Every other type passes through double first, so text is parsed and a boolean becomes 1 or 0
// before narrowing.
uint8_t Value::asByte() const { return type_ == Type::Byte ? scalar_.byte : saturatingByte(asDouble()); }

bool Value::asBool() const {
    switch (type_) {
        case Type::Boolean: return scalar_.boolean;
        // Only these three spellings are false, compared exactly: "False", "0.0" and "no" all read
        // as true.
        case Type::String: return !(string_.empty() || string_ == "0" || string_ == "false");
        case Type::Float: return scalar_.floating != 0.0f;
        case Type::Double: return scalar_.doubleFloating != 0.0;
        case Type::Byte:
        case Type::Integer:
        case Type::Unsigned: return asUnsignedInt() != 0;
        default: return false;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::String: return string_;
        case Type::Byte: return std::to_string(scalar_.byte);
        case Type::Integer: return std::to_string(scalar_.integer);
        case Type::Unsigned: return std::to_string(scalar_.unsignedInteger);
        case Type::Float: return shortest(scalar_.floating);
        case Type::Double: return shortest(scalar_.doubleFloating);
        case Type::Boolean: return scalar_.boolean ? "true" : "false";
        default: return std::string();
    }
}

// The returned reference points into this value, or at a shared empty container, so it should not
// be kept across a change to the value.
const ValueVector& Value::asValueVector() const { return vector_ ? *vector_ : emptyVector(); }
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : emptyMap(); }
const ValueMapIntKey& Value::asIntKeyMap() const { return intKeyMap_ ? *intKeyMap_ : emptyIntKeyMap(); }

ValueVector& Value::asValueVector() {
    // Whatever was held before is discarded, so calling this on a string loses the text. The
    // assignment also sets vector_, which makes the dereference below valid.
    if (type_ != Type::Vector) *this = Value(ValueVector{});
    return *vector_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::Map) *this = Value(ValueMap{});
    return *map_;
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (type_ != Type::IntKeyMap) *this = Value(ValueMapIntKey{});
    return *intKeyMap_;
}

bool Value::operator==(const Value& other) const {
    // No conversion happens between types: Integer 1 and Byte 1 are unequal, as are Float 1 and
    // Double 1.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::None: return true;
        case Type::Byte: return scalar_.byte == other.scalar_.byte;
        case Type::Integer: return scalar_.integer == other.scalar_.integer;
        case Type::Unsigned: return scalar_.unsignedInteger == other.scalar_.unsignedInteger;
        case Type::Float: return scalar_.floating == other.scalar_.floating;
        case Type::Double: return scalar_.doubleFloating == other.scalar_.doubleFloating;
        case Type::Boolean: return scalar_.boolean == other.scalar_.boolean;
        case Type::String: return string_ == other.string_;
        // Compares contents, not pointers, and recurses through the elements' own operator==.
        case Type::Vector: return *vector_ == *other.vector_;
        case Type::Map: return *map_ == *other.map_;
        case Type::IntKeyMap: return *intKeyMap_ == *other.intKeyMap_;
    }
    return false;
}

} // namespace engine
