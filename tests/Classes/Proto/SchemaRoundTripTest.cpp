// Every message of the three schema files survives serialising and parsing
// with every field set, and a few hand-written wire forms parse as the server
// writes them.

#include "message.pb.h"
#include "struct.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;
using google::protobuf::Reflection;
using namespace VevovOveDede::HttpMessage;

// Collects top-level messages only. The entry types that protobuf generates for map fields are
// nested in their owners and get filled through them.
std::vector<const Descriptor*> allMessages() {
    std::vector<const Descriptor*> all;
    // One message from each file is enough to reach its whole descriptor. The file with the ids is
    // reached through its enum in the Schema test instead.
    for (const FileDescriptor* file : {RequestMsg::descriptor()->file(), PBHero::descriptor()->file()}) {
        for (int i = 0; i < file->message_type_count(); ++i) {
            all.push_back(file->message_type(i));
        }
    }
    return all;
}

// Sets every field of msg to a value other than its default. salt makes the
// entries of one map differ in key, and the elements of one list in value.
void fillAll(Message* msg, int salt, int depth);

void setScalar(Message* msg, const FieldDescriptor* f, int salt) {
    const Reflection* r = msg->GetReflection();
    // Field number plus salt separates neighbouring fields and repeated elements. Field 2 with
    // salt 1 gives n = 3, so an int32 becomes -1003.
    const int n = f->number() + salt;
    const bool rep = f->is_repeated();
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            rep ? r->AddInt32(msg, f, -1000 - n) : r->SetInt32(msg, f, -1000 - n);
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            // 2^40 does not fit in 32 bits, so a field narrowed anywhere on the way would come
            // back changed.
            rep ? r->AddInt64(msg, f, (int64_t{1} << 40) + n) : r->SetInt64(msg, f, (int64_t{1} << 40) + n);
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            // A quarter plus a small whole number is exact in binary, so the comparison after
            // parsing needs no tolerance.
            rep ? r->AddFloat(msg, f, 0.25f + n) : r->SetFloat(msg, f, 0.25f + n);
            break;
        case FieldDescriptor::CPPTYPE_BOOL: rep ? r->AddBool(msg, f, true) : r->SetBool(msg, f, true); break;
        case FieldDescriptor::CPPTYPE_STRING: {
            // Starts with a three-byte UTF-8 character, because proto3 strings must be valid UTF-8
            // and plain ASCII would not exercise that.
            std::string text = "\xe6\xb5\x8b" + std::string(f->name()) + std::to_string(n);
            rep ? r->AddString(msg, f, text) : r->SetString(msg, f, text);
            break;
        }
        case FieldDescriptor::CPPTYPE_ENUM: {
            // proto3 enums start with the zero default, so the last of several values is one that
            // really gets written.
            const auto* last = f->enum_type()->value(f->enum_type()->value_count() - 1);
            rep ? r->AddEnum(msg, f, last) : r->SetEnum(msg, f, last);
            break;
        }
        // Makes a field type new to the schema fail loudly instead of staying unset. FAIL()
        // returns from the function, which is why this helper has to be void.
        default: FAIL() << "field type not covered: " << f->full_name();
    }
}

void fillAll(Message* msg, int salt, int depth) {
    const Descriptor* d = msg->GetDescriptor();
    const Reflection* r = msg->GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        const bool isMessage = f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
        // Ends the recursion for messages that contain themselves. The outermost message has depth
        // 0, so those at depth 4 still get their scalars but no further messages.
        if (isMessage && depth > 3) {
            continue;
        }
        if (!f->is_repeated()) {
            isMessage ? fillAll(r->MutableMessage(msg, f), salt, depth + 1) : setScalar(msg, f, salt);
            continue;
        }
        // Map fields count as repeated messages too. At salt 0 the two entries get int32 keys
        // -1001 and -1002; equal keys would merge into one entry on parsing.
        for (int k = 0; k < 2; ++k) {
            isMessage ? fillAll(r->AddMessage(msg, f), salt + k, depth + 1) : setScalar(msg, f, salt + k);
        }
    }
}

// Follows single nested messages and builds a dotted path for the failure text. It does not
// descend into list elements, whose contents are left to the full comparison in the test.
void expectEveryFieldSet(const Message& msg, const std::string& path) {
    const Descriptor* d = msg.GetDescriptor();
    const Reflection* r = msg.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        // For a proto3 scalar without explicit presence, HasField is true only when the value is
        // not the default, so fillAll must avoid zeros and empty strings. Two is the number of
        // elements fillAll adds.
        const bool set = f->is_repeated() ? r->FieldSize(msg, f) == 2 : r->HasField(msg, f);
        EXPECT_TRUE(set) << path << "." << f->name();
        if (set && !f->is_repeated() && f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            expectEveryFieldSet(r->GetMessage(msg, f), path + "." + f->name());
        }
    }
}

class EveryMessage : public testing::TestWithParam<const Descriptor*> {};

TEST_P(EveryMessage, SurvivesSerialiseAndParseWithEveryFieldSet) {
    // The generated factory gives the compiled class, not a dynamic message. The prototype itself
    // is shared and read-only, so the test works on objects from New(), which the caller owns.
    const Message* prototype = MessageFactory::generated_factory()->GetPrototype(GetParam());
    ASSERT_NE(prototype, nullptr);
    std::unique_ptr<Message> sent(prototype->New());
    fillAll(sent.get(), 0, 0);

    std::string wire;
    ASSERT_TRUE(sent->SerializeToString(&wire));
    std::unique_ptr<Message> received(prototype->New());
    ASSERT_TRUE(received->ParseFromString(wire));

    // Needed beside the comparison: if fillAll skipped a field, both messages would lack it and
    // still be equal.
    expectEveryFieldSet(*received, GetParam()->name());
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*sent, *received))
        << sent->DebugString() << "\nversus\n"
        << received->DebugString();
}

// Each message becomes a test of its own, named after it, so a failure points at the message
// directly.
INSTANTIATE_TEST_SUITE_P(Schema, EveryMessage, testing::ValuesIn(allMessages()),
                         [](const testing::TestParamInfo<const Descriptor*>& info) { return info.param->name(); });

TEST(Schema, EveryFileIsProto3InTheGamePackage) {
    for (const FileDescriptor* file :
         {RequestMsg::descriptor()->file(), PBHero::descriptor()->file(), RequestId_descriptor()->file()}) {
        EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3) << file->name();
        EXPECT_EQ(file->package(), "VevovOveDede.HttpMessage") << file->name();
    }
    EXPECT_NE(RequestMsg::descriptor()->file()->FindMessageTypeByName("TestMsg"), nullptr);
}

// A failed parse is reported but the message is still returned, so the caller's own checks run on
// whatever was read.
template <class T>
T parsed(const std::string& wire) {
    T msg;
    EXPECT_TRUE(msg.ParseFromString(wire));
    return msg;
}

// A map travels as repeated entries with the key in field 1 and the value in field 2. In the first
// one, 1a 04 opens field 3 with four bytes, 08 01 is key 1 and 10 65 is value 101.
TEST(WireForm, MapEntriesAreKeyOneValueTwo) {
    // slots {1: 101, 2: 0}, then equips {1: "u12"}.
    const std::string slots("\x1a\x04\x08\x01\x10\x65\x1a\x04\x08\x02\x10\x00", 12);
    PBTeam team = parsed<PBTeam>(slots);
    ASSERT_EQ(team.slots_size(), 2);
    EXPECT_EQ(team.slots().at(1), 101);
    // An entry with value zero is still an entry, so slot 2 must be present and not merely read as
    // a default.
    EXPECT_EQ(team.slots().at(2), 0);

    PBHero hero = parsed<PBHero>(std::string("\x2a\x07\x08\x01\x12\x03u12", 9));
    ASSERT_EQ(hero.equips().count(1), 1u);
    EXPECT_EQ(hero.equips().at(1), "u12");

    PBTeam one;
    (*one.mutable_slots())[1] = 101;
    // One entry only, because protobuf promises no order for map entries and two could be written
    // either way round.
    EXPECT_EQ(one.SerializeAsString(), slots.substr(0, 6));
}

TEST(WireForm, RepeatedScalarsAreWrittenPackedAndReadInBothForms) {
    // 22 04 opens field 4 with four bytes of values. 300 takes two of them: ac 02 is 44 + 2 * 128.
    const std::string packed("\x22\x04\x01\x02\xac\x02", 6);
    // The same numbers with the varint tag 20 repeated before each one.
    const std::string unpacked("\x20\x01\x20\x02\x20\xac\x02", 7);

    PBHeroValue value;
    for (int level : {1, 2, 300}) {
        value.add_skilllevel(level);
    }
    EXPECT_EQ(value.SerializeAsString(), packed);

    for (const std::string& wire : {packed, unpacked}) {
        PBHeroValue got = parsed<PBHeroValue>(wire);
        EXPECT_EQ(std::vector<int>(got.skilllevel().begin(), got.skilllevel().end()), (std::vector<int>{1, 2, 300}));
    }
}

TEST(WireForm, WideAndNegativeIntegers) {
    // count = 2^31 + 5, a balance no int32 could hold.
    PBCurrency currency = parsed<PBCurrency>(std::string("\x08\x02\x10\x85\x80\x80\x80\x08", 8));
    // The low seven bits of 85 give 5, and the final 08 stands at bit 28, giving 8 * 2^28 = 2^31.
    EXPECT_EQ(currency.count(), (int64_t{1} << 31) + 5);
    PBCurrency copy(currency);
    EXPECT_GT(copy.count(), int64_t{2147483647});

    // rstCode -1 travels as a ten-byte varint.
    const std::string minusOne("\x10\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 11);
    EXPECT_EQ(parsed<ResponseMsg>(minusOne).rstcode(), -1);
    ResponseMsg failure;
    failure.set_rstcode(-1);
    EXPECT_EQ(failure.SerializeAsString(), minusOne);

    // pvpRank -1 (no arena rank), field 13.
    EXPECT_EQ(parsed<PBUserBaseInfo>(std::string("\x68\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 11)).pvprank(), -1);
}

// In c3 28 the first byte promises a continuation byte that 28 is not, and ff never occurs in
// UTF-8. One such string rejects the whole message, even when it sits in a map or a nested record
// and the fields before it are fine.
TEST(WireForm, StringThatIsNotUtf8FailsTheWholeParse) {
    struct Case {
        const char* what;
        std::string wire;
        // Refers to a default instance, which lives as long as the program, so the case table may
        // hold a reference to it.
        const Message& prototype;
    };
    const Case cases[] = {
        {"nickName", std::string("\x08\x07\x12\x02\xc3\x28", 6), PBUserBaseInfo::default_instance()},
        {"map value", std::string("\x08\x05\x2a\x05\x08\x01\x12\x01\xff", 9), PBHero::default_instance()},
        {"nested record", std::string("\x12\x04\x12\x02\xc3\x28", 6), OnReqEnterServerData::default_instance()},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Message> msg(c.prototype.New());
        EXPECT_FALSE(msg->ParseFromString(c.wire)) << c.what;
    }
}

} // namespace
