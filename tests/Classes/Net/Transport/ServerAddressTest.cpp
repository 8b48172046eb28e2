/*
 * Checks which host and port pairs the transport takes as its server address and what base URL it
 * forms from them. The parameterised test stores a known good address before it offers the
 * candidate, so a refusal shows both in the returned flag and in the address left in place. The
 * other tests follow a secure address into the URL of a recorded post and read the default address
 * for given server settings.
 */
#include "TransportTestKit.h"

#include "Classes/Net/Transport/ServerAddress.h"

namespace transporttest {
namespace {

struct AddressCase {
    const char* host;
    int port;
    const char* baseUrl; // null: refused
};

class ServerAddressTest : public TransportTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(ServerAddressTest, OnlyAHostOrAddressAndAPortMakeABaseAddress) {
    const AddressCase& c = GetParam();
    // This address has to be accepted first: the refusal branch below recognises an untouched
    // setting by finding exactly this one again.
    ASSERT_TRUE(http()->setServerAddr("127.0.0.1", 9118));
    const bool accepted = http()->setServerAddr(c.host, c.port);
    if (c.baseUrl) {
        EXPECT_TRUE(accepted);
        EXPECT_EQ(http()->getBaseAddress(), c.baseUrl);
    } else {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(http()->getBaseAddress(), "http://127.0.0.1:9118/") << "a refused address changes nothing";
    }
}

// The rows pin the edges. Ports 1 and 65535 pass while 0, 65536 and -80 fail. "::1" comes back in
// brackets, which keeps its own colons apart from the one before the port. Hosts that carry a
// scheme, path, user, port, space or line break are refused, since the host is written straight
// into a URL.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ServerAddressTest,
    ::testing::Values(AddressCase{"192.168.1.20", 9118, "http://192.168.1.20:9118/"},
                      AddressCase{"game-1.example.org", 1, "http://game-1.example.org:1/"},
                      AddressCase{"localhost", 65535, "http://localhost:65535/"},
                      AddressCase{"::1", 9118, "http://[::1]:9118/"}, AddressCase{"127.0.0.1", 0, nullptr},
                      AddressCase{"127.0.0.1", 65536, nullptr}, AddressCase{"127.0.0.1", -80, nullptr},
                      AddressCase{"", 9118, nullptr}, AddressCase{"256.1.1.1", 9118, nullptr},
                      AddressCase{"1.2.3", 9118, nullptr}, AddressCase{"evil.com/steal?x=", 9118, nullptr},
                      AddressCase{"user@host", 9118, nullptr}, AddressCase{"host:81", 9118, nullptr},
                      AddressCase{"http://host", 9118, nullptr}, AddressCase{"-lead.example", 9118, nullptr},
                      AddressCase{"a..b", 9118, nullptr}, AddressCase{"bad host", 9118, nullptr},
                      AddressCase{"host\r\nX: 1", 9118, nullptr},
                      AddressCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.com", 9118,
                                  nullptr}));

TEST_F(TransportTest, HttpsBaseAddressWhereTheServerOffersIt) {
    ASSERT_TRUE(http()->setServerAddr("secure.example.org", 443, true));
    EXPECT_EQ(http()->getBaseAddress(), "https://secure.example.org:443/");
    http()->send(RequestId::ReqGetServerIP, nullptr, false);
    // The page path follows the base address directly, so the base must keep its closing slash.
    EXPECT_EQ(backend.posts.back().url, "https://secure.example.org:443/Pages/Server.aspx");
}

TEST_F(TransportTest, DefaultBaseAddressFollowsTheServerSetting) {
    EXPECT_EQ(ServerAddress::defaultBaseUrl(3), "http://127.0.0.1:9118/");
    EXPECT_EQ(ServerAddress::defaultBaseUrl(4), "");
    EXPECT_EQ(http()->m_serverMode, 1);
}

} // namespace
} // namespace transporttest
