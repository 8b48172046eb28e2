// The request cipher's throughput against OpenSSL's des-ede3-ecb in the same
// run, reported as a ratio, and the cost of one post's envelope: serialise
// plus encipher plus Base64.
//
//   bench_cipher [--benchmark_filter=...]
// The last line prints Des MB/s over OpenSSL MB/s (the aim: 0.5 or more).

#include "Classes/Net/Cipher/CipherSettings.h"
#include "Classes/Net/Cipher/Des.h"
#include "Classes/Proto/MessageBodies.h"
#include "message.pb.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace VevovOveDede::HttpMessage;

// Turns hex text into raw bytes, two digits at a time, since OpenSSL takes the key as bytes while
// Des is handed the hex string as it is. "0aff" gives the two bytes 0x0a and 0xff. A lone last
// digit is dropped by the loop bound, and std::stoi throws on a pair that does not start with a
// hex digit.
std::string keyBytes(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// Repeatable test data: the bytes run 7, 138, 13 (269 cut to eight bits) and so on, repeating
// after 256 because 131 is odd. Both ciphers start from the same content.
std::vector<unsigned char> buffer(size_t n) {
    std::vector<unsigned char> data(n);
    for (size_t i = 0; i < n; ++i) {
        data[i] = static_cast<unsigned char>(i * 131 + 7);
    }
    return data;
}

// The key schedules are built once outside the loop, so only block work is timed. Encryption is in
// place: each pass enciphers the output of the pass before.
void DesEde3(benchmark::State& state) {
    const Des des(CipherSettings::developmentKey());
    std::vector<unsigned char> data = buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        des.encryptBlocks(data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
    }
    // Makes the library publish "bytes_per_second", the counter RatioReporter looks for.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void OpenSslDesEde3Ecb(benchmark::State& state) {
    const std::string key = keyBytes(CipherSettings::developmentKey());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // EVP reads 24 key bytes through this pointer for three-key DES, so the decoded key must be at
    // least that long.
    EVP_EncryptInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       nullptr);
    // The 64 KiB input is 8192 whole blocks of 8 bytes, so each update enciphers all of it and
    // carries nothing over to the next; no final call is made.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    std::vector<unsigned char> data = buffer(static_cast<size_t>(state.range(0)));
    // One spare block, because an EVP update may write up to a block less one byte beyond its
    // input length.
    std::vector<unsigned char> out(data.size() + 8);
    for (auto _ : state) {
        int n = 0;
        EVP_EncryptUpdate(ctx.get(), out.data(), &n, data.data(), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// A change-team request: the envelope with a team of six positions, a body
// of about the middle size the game posts.
RequestMsg typicalEnvelope() {
    ReqChangeTeamData body;
    PBTeam* team = body.mutable_teaminfo();
    team->set_teamtype(1);
    team->set_teamidx(1);
    // Slots 3 and 6 get 0; the others get 10001, 10002, 10004 and 10005.
    for (int slot = 1; slot <= 6; ++slot) {
        (*team->mutable_slots())[slot] = slot % 3 == 0 ? 0 : 10000 + slot;
    }
    team->set_teamce(123456);
    team->set_isselected(true);
    RequestMsg envelope;
    envelope.set_requstid(ReqChangeTeam);
    envelope.set_guid("8f14e45f-ceea-467f-a9f5-0e4c2b1d9a61");
    envelope.set_serverid(3);
    envelope.set_cookie("c2VydmVyLWNvb2tpZS0wMDAxMjM0NTY3ODk=");
    MessageBodies::packRequestBody(ReqChangeTeam, body, envelope.mutable_data());
    return envelope;
}

void EnvelopeSerialiseAndEncipher(benchmark::State& state) {
    const RequestMsg envelope = typicalEnvelope();
    const Des des(CipherSettings::developmentKey());
    for (auto _ : state) {
        // Serialising belongs to the timed work, as each post pays for it; the cipher object is
        // reused.
        std::string text = des.desEncrypt(envelope.SerializeAsString(), Des::PADDING_PKCS7);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    // Size of the serialised message before padding and Base64, so smaller than the text produced.
    state.counters["envelope_bytes"] = static_cast<double>(envelope.ByteSizeLong());
}

// The same with the cipher built afresh for every post, key schedules and all.
void EnvelopeWithCipherPerPost(benchmark::State& state) {
    const RequestMsg envelope = typicalEnvelope();
    const std::string key = CipherSettings::developmentKey();
    for (auto _ : state) {
        std::string text = Des(key).desEncrypt(envelope.SerializeAsString(), Des::PADDING_PKCS7);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Must keep the same size as the OpenSSL case below, or the ratio would compare different work.
BENCHMARK(DesEde3)->Arg(64 << 10);
BENCHMARK(OpenSslDesEde3Ecb)->Arg(64 << 10);
BENCHMARK(EnvelopeSerialiseAndEncipher);
BENCHMARK(EnvelopeWithCipherPerPost);

// Keeps the throughput of each run so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            // Aggregate rows such as mean or median are passed over. With repetitions, the last
            // one overwrites those before it.
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration) {
                // Keyed by the bare function name, without the "/65536" argument suffix, which is
                // how main finds its two entries.
                bytesPerSecond[run.run_name.function_name] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> bytesPerSecond;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.bytesPerSecond.find("DesEde3");
    const auto theirs = reporter.bytesPerSecond.find("OpenSslDesEde3Ecb");
    // A filter may leave out either case; the ratio line is then not printed. At 30 MB/s against
    // 60 MB/s it would show 0.50, with a MB taken as 1,000,000 bytes.
    if (ours != reporter.bytesPerSecond.end() && theirs != reporter.bytesPerSecond.end() && theirs->second > 0) {
        std::printf("Des %.1f MB/s, OpenSSL des-ede3-ecb %.1f MB/s: ratio %.2f (aim: 0.50 or more)\n",
                    ours->second / 1e6, theirs->second / 1e6, ours->second / theirs->second);
    }
    benchmark::Shutdown();
    return 0;
}
