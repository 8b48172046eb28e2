// https keeps its certificate checks: a server whose certificate no trusted
// authority signed is refused, not talked to.

#include "engine/base/TaskQueue.h"
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A key and a certificate signed with that same key, made in memory on each run, so the test needs
// no certificate file.
struct SelfSigned {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_EC_gen("P-256"), EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> cert{X509_new(), X509_free};

    SelfSigned() {
        X509* x = cert.get();
        // X.509 counts versions from zero, so 2 means version 3.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Valid from now for 3600 s, one hour, so an expired date cannot be the reason for the
        // refusal.
        X509_gmtime_adj(X509_getm_notBefore(x), 0);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        X509_set_pubkey(x, key.get());
        X509_NAME* name = X509_get_subject_name(x);
        // The name matches the host in the URL, and using it as issuer too makes the certificate
        // self-issued.
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(x, name);
        // Comes last because the signature covers the fields set above.
        X509_sign(x, key.get(), EVP_sha256());
    }
};

TEST(Https, UntrustedCertificateIsRefused) {
    SelfSigned identity;
    httplib::SSLServer server(identity.cert.get(), identity.key.get());
    ASSERT_TRUE(server.is_valid());
    // Written on a server thread and read only after the join, so it needs no lock.
    bool served = false;
    server.Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
        served = true;
        res.set_content("secret", "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs.
    auto started = std::chrono::steady_clock::now() + 10s;
    while (!server.is_running() && std::chrono::steady_clock::now() < started) std::this_thread::yield();
    ASSERT_TRUE(server.is_running()) << "the test server did not start";

    engine::TaskQueue queue;
    engine::HttpResponse got;
    bool done = false;
    {
        // The inner scope ends the client before the server stops and before the queue it refers
        // to goes away. The queue is run inside the scope, because the callback receives the
        // client by reference.
        engine::HttpClient client(queue);
        engine::HttpRequest r;
        r.url = "https://127.0.0.1:" + std::to_string(port) + "/ok";
        r.callback = [&](engine::HttpClient&, const engine::HttpResponse& response) {
            got = response;
            done = true;
        };
        ASSERT_TRUE(client.send(std::move(r)));
        auto end = std::chrono::steady_clock::now() + 10s;
        while (queue.pendingCount() == 0 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
        queue.runPending();
    }
    server.stop();
    thread.join();

    // Checked first, since without a completion got would hold only its defaults.
    ASSERT_TRUE(done);
    EXPECT_FALSE(got.succeeded);
    EXPECT_EQ(got.statusCode, 0);
    EXPECT_NE(got.errorText.find("certificate"), std::string::npos) << got.errorText;
    // The handler never ran, so the connection ended before any request was served.
    EXPECT_FALSE(served);
}

} // namespace
