#pragma once
// A loosely typed value, as read from data files and handed between objects:
// none, byte, int, unsigned, float, double, bool, string, vector, string-key
// map or int-key map. Copies are deep.
//
// The as...() readers convert where a reader would expect it (numbers to each
// other, numbers to and from text, bool to and from numbers and "true"/"false")
// and return the empty or zero value otherwise; they never throw.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
public:
    enum class Type { None, Byte, Integer, Unsigned, Float, Double, Boolean, String, Vector, Map, IntKeyMap };

    static const Value Null;

    Value();
    explicit Value(uint8_t v);
    explicit Value(int v);
    explicit Value(unsigned v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    explicit Value(ValueMapIntKey v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::None; }
    bool isNumber() const;

    uint8_t asByte() const;
    int asInt() const;
    unsigned asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // The container readers give the held container, or an empty one when the
    // value holds something else. The mutable forms turn the value into an empty
    // container of that kind first when it holds something else.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();
    ValueMapIntKey& asIntKeyMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    void clear();

private:
    void copyFrom(const Value& other);

    Type type_ = Type::None;
    union {
        uint8_t byte;
        int integer;
        unsigned unsignedInteger;
        float floating;
        double doubleFloating;
        bool boolean;
    } scalar_{};
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
    std::unique_ptr<ValueMapIntKey> intKeyMap_;
};

} // namespace engine
