// Decrypting and parsing a full online game document against the key derivation alone.
//
// The document has every attribute of the configuration tables and ten candidates in each
// cross-promotion list. Each decryption derives its key anew (PBKDF2-HMAC-SHA1, 1000 iterations,
// 32 bytes), so the derivation is the floor; the target is at most 1.05 times it. The
// "vs_key_derivation" counter of the parse benchmark is that ratio, with the derivation timed in
// the same run, interleaved with the parses.
//
// The key-value store stays closed, so the StartApp identifier's durable write at the end of
// every parse (a disk flush, the store's cost) is dropped and not measured.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/ratios.h"
#include "engine/files.h"
#include "engine/pbkdf2.h"
#include "engine/secure_random.h"
#include "platform/device.h"
#include "sdk/a_game_utils.h"
#include "sdk/config_tables.h"
#include "sdk/document_kind.h"
#include "sdk/marquon_ads.h"
#include "sdk/string_cipher.h"

namespace {

std::string attribute(std::string_view name, const std::string& value) {
    return "\n    " + std::string(name) + "=\"" + value + "\"";
}

// Every attribute of tables A to D with values of realistic length.
std::string fullOnlineGameDocument() {
    std::string ids = "<IDs";
    int n = 0;
    for (const sdk::AttributeRow& row : sdk::tableA()) {
        std::string value;
        switch (row.rule) {
            case sdk::Rule::Flag:
            case sdk::Rule::RequiredFlag:
            case sdk::Rule::Override: value = ++n % 2 ? "true" : "false"; break;
            case sdk::Rule::Order: value = std::string(sdk::placementInfo(row.mpId).defaultOrder); break;
            default:
                value = row.attribute.starts_with("Admob") || row.attribute == "ADmobnative"
                            ? "ca-app-pub-4412345678901234/" + std::to_string(1000000000 + ++n)
                            : "912345678901234_" + std::to_string(100000000000000 + ++n);
        }
        if (row.attribute == "adDelay") value = "1.5";
        ids += attribute(row.attribute, value);
    }
    ids += attribute(sdk::kBackFillAttribute, "true");
    for (std::size_t i = 0; i < 10; ++i) {
        const std::string k = std::to_string(i);
        ids += attribute(sdk::kPackageAttributes[i], "https://promo.example.com/icons/com.marquon.game" + k + ".png");
        ids += attribute(sdk::kGifIconAttributes[i], "https://promo.example.com/gif/com.marquon.gifgame" + k + ".gif");
        ids += attribute(sdk::kFullInsterAttributes[i],
                         "https://promo.example.com/full/com.marquon.fullgame" + k + ".jpg");
    }
    for (const sdk::AttributeRow& row : sdk::tableD()) {
        if (row.attribute != "FlurryID")
            ids += attribute(row.attribute, "https://config.example.com/" + std::string(row.attribute));
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QrtAdSdk>\n  " + ids + "\n  />\n</QrtAdSdk>\n";
}

struct Setup {
    std::filesystem::path folder;
    std::string plain;
    std::string sealed;

    Setup() {
        folder = std::filesystem::temp_directory_path() / ("sdk-parse-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine::Files::configure({.assetFolder = folder, .dataFolder = folder});
        platform::Device::configure({});  // Android: the candidate test asks the package manager
        plain = fullOnlineGameDocument();
        sealed = StringCipher::Encrypt(plain, AGameUtils::Cipher_Passwords);
    }
    ~Setup() { std::filesystem::remove_all(folder); }
};

Setup& setup() {
    static Setup s;
    return s;
}

void deriveKey(const engine::Bytes& salt) {
    engine::Bytes key =
        engine::pbkdf2HmacSha1(AGameUtils::Cipher_Passwords, salt, StringCipher::DerivationIterations, 32);
    benchmark::DoNotOptimize(key.data());
}

void BM_KeyDerivation(benchmark::State& state) {
    const engine::Bytes salt = engine::secureRandomBytes(32);
    for (auto _ : state) deriveKey(salt);
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);

void BM_DecryptAndParseOnlineGameDocument(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& sealed = setup().sealed;
    const engine::Bytes salt = engine::secureRandomBytes(32);
    double parseSeconds = 0;
    double derivationSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        sdk::DocumentKind::xmltype = XML::Global;
        const bool parsed =
            MarquonAds::temp_parsingxml(StringCipher::Decrypt(sealed, AGameUtils::Cipher_Passwords)).ok();
        const auto parsedAt = Clock::now();
        if (!parsed) {
            state.SkipWithError("the document did not parse");
            break;
        }
        state.PauseTiming();
        const auto derivationStart = Clock::now();
        deriveKey(salt);
        derivationSeconds += std::chrono::duration<double>(Clock::now() - derivationStart).count();
        parseSeconds += std::chrono::duration<double>(parsedAt - start).count();
        state.ResumeTiming();
    }
    state.counters["document_bytes"] = static_cast<double>(sealed.size());
    if (derivationSeconds > 0) state.counters["vs_key_derivation"] = parseSeconds / derivationSeconds;
}
BENCHMARK(BM_DecryptAndParseOnlineGameDocument)->Unit(benchmark::kMicrosecond);

// The two halves on their own: the parse of the plain text, and the decryption.
void BM_ParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        sdk::DocumentKind::xmltype = XML::Global;
        benchmark::DoNotOptimize(MarquonAds::temp_parsingxml(setup().plain).ok());
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);

void BM_DecryptOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(StringCipher::Decrypt(setup().sealed, AGameUtils::Cipher_Passwords));
}
BENCHMARK(BM_DecryptOnly)->Unit(benchmark::kMicrosecond);

const bool kCompared = bench::compare("BM_DecryptAndParseOnlineGameDocument", "BM_KeyDerivation");

}  // namespace
