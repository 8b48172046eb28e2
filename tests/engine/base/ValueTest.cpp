/*
 * Pins how a Value converts, copies, moves and compares. One parameterised test reads each table
 * row through the four scalar readers. The separate tests cover nested containers, where const
 * readers leave the value alone and non-const ones may change its kind.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;

// The name also becomes the test's suffix, so it may hold only letters, digits and underscores and
// must be unique.
struct ReadCase {
    const char* name;
    Value value;
    int asInt;
    float asFloat;
    bool asBool;
    const char* asString;
};

class ValueReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ValueReadTest, ReadsAsEveryScalarKind) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
}

// Text that is no number still reads as true: "abc" is 0 and 0.0 but true, while "false" and "0"
// are false. A container reads as zero, false and empty text.
INSTANTIATE_TEST_SUITE_P(
    Conversions, ValueReadTest,
    ::testing::Values(
        ReadCase{"none", Value(), 0, 0.0f, false, ""}, ReadCase{"byte", Value(uint8_t{200}), 200, 200.0f, true, "200"},
        ReadCase{"negative_int", Value(-7), -7, -7.0f, true, "-7"},
        // Beyond the int range a number saturates instead of wrapping.
        ReadCase{"unsigned", Value(4000000000u), 2147483647, 4e9f, true, "4000000000"},
        ReadCase{"huge_double", Value(1e300), 2147483647, std::numeric_limits<float>::max(), true, "1e+300"},
        ReadCase{"huge_negative_float", Value(-3e38f), -2147483647 - 1, -3e38f, true, "-3e+38"},
        ReadCase{"huge_text", Value("99999999999"), 2147483647, 1e11f, true, "99999999999"},
        ReadCase{"float_truncates", Value(2.75f), 2, 2.75f, true, "2.75"},
        ReadCase{"double", Value(0.1), 0, 0.1f, true, "0.1"}, ReadCase{"true", Value(true), 1, 1.0f, true, "true"},
        ReadCase{"numeric_text", Value("42"), 42, 42.0f, true, "42"},
        ReadCase{"decimal_text", Value("1.5"), 1, 1.5f, true, "1.5"},
        ReadCase{"false_text", Value("false"), 0, 0.0f, false, "false"},
        ReadCase{"zero_text", Value("0"), 0, 0.0f, false, "0"},
        ReadCase{"junk_text", Value("abc"), 0, 0.0f, true, "abc"},
        ReadCase{"vector", Value(ValueVector{Value(1)}), 0, 0.0f, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Value, CopiesAreDeep) {
    ValueMap inner{{"hp", Value(10)}};
    Value original(ValueVector{Value(inner), Value("x")});
    Value copy = original;
    // The write goes two levels down, so a nested map shared with the original would show the 99
    // there too.
    copy.asValueVector()[0].asValueMap()["hp"] = Value(99);
    EXPECT_EQ(original.asValueVector()[0].asValueMap().at("hp").asInt(), 10);
    EXPECT_EQ(copy.asValueVector()[0].asValueMap().at("hp").asInt(), 99);
    EXPECT_NE(original, copy);
    copy.asValueVector()[0].asValueMap()["hp"] = Value(10);
    EXPECT_EQ(original, copy);
}

TEST(Value, MovedFromValueIsNone) {
    Value a(ValueMapIntKey{{3, Value("three")}});
    Value b = std::move(a);
    EXPECT_TRUE(a.isNull()); // NOLINT(bugprone-use-after-move): the state is specified
    EXPECT_EQ(b.asIntKeyMap().at(3).asString(), "three");
}

TEST(Value, ContainerReadersOfOtherKindsAreEmptyAndWritersConvert) {
    Value v(5);
    // as_const picks the readers that must not convert, so v still holds 5 after both. The
    // non-const asValueMap below turns v into a map in place.
    EXPECT_TRUE(std::as_const(v).asValueMap().empty());
    EXPECT_TRUE(std::as_const(v).asValueVector().empty());
    v.asValueMap()["k"] = Value(true);
    EXPECT_EQ(v.getType(), Value::Type::Map);
    EXPECT_TRUE(v.asValueMap().at("k").asBool());
}

TEST(Value, EqualityNeedsTheSameKind) {
    // Equal numbers of signed and unsigned kind differ, whereas a literal and a std::string both
    // make the string kind.
    EXPECT_NE(Value(1), Value(1u));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value("a"), Value(std::string("a")));
    EXPECT_EQ(Value(), Value::Null);
}

} // namespace
