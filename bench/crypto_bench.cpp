// Rijndael-256-CBC decryption throughput, ours (the code the processor gets, and the portable
// one) against libmcrypt's in the same run, and the cost of one key derivation of the
// configuration cipher (PBKDF2-HMAC-SHA1, 1000 iterations).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "bench/ratios.h"
#include "engine/pbkdf2.h"
#include "engine/rijndael.h"
#include "tests/engine/mcrypt_reference.h"

namespace {

using engine::Bytes;

// Inputs shared by the benchmarks below. The key and iv are 32 bytes each, and sealed is the
// ciphertext made with them, so both decryptors open the same bytes.
struct Material {
    Bytes key;
    Bytes iv;
    Bytes sealed;
};

// The generator has a fixed seed, so two calls with the same size give the same key, iv and
// ciphertext, which keeps our runs and libmcrypt's comparable. The draws happen in order: key, iv,
// then plaintext.
Material makeMaterial(std::size_t plainSize) {
    std::mt19937 rng(1234);
    auto randomBytes = [&](std::size_t count) {
        Bytes out(count);
        for (auto& b : out) b = std::uint8_t(rng());
        return out;
    };
    Material m{randomBytes(32), randomBytes(32), {}};
    // A span with a fixed extent of 32 requires exactly that many bytes, so the key and iv sizes
    // drawn above must stay at 32.
    const engine::Rijndael256 cipher(std::span<const std::uint8_t, 32>(m.key.data(), 32));
    m.sealed =
        engine::rijndaelCbcEncrypt(cipher, std::span<const std::uint8_t, 32>(m.iv.data(), 32), randomBytes(plainSize));
    return m;
}

// Both sides produce a fresh plaintext buffer per iteration: ours allocates its result, and
// libmcrypt, which works in place, gets a copy of the ciphertext first.
void decrypt(benchmark::State& state, engine::RijndaelCode code) {
    const Material m = makeMaterial(std::size_t(state.range(0)));
    // Built once outside the loop, so setting up the key is not part of the measured time.
    const engine::Rijndael256 cipher(std::span<const std::uint8_t, 32>(m.key.data(), 32));
    for (auto _ : state) {
        auto opened =
            engine::rijndaelCbcDecrypt(cipher, std::span<const std::uint8_t, 32>(m.iv.data(), 32), m.sealed, code);
        benchmark::DoNotOptimize(opened);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(m.sealed.size()));
    // The label records which code ran: asking for the fastest code on a processor without AES
    // instructions is marked as portable.
    state.SetLabel(code == engine::RijndaelCode::Portable ? "portable"
                   : engine::rijndaelHasAesInstructions() ? "AES instructions"
                                                          : "portable (no AES instructions)");
}

void BM_RijndaelCbcDecrypt_Ours(benchmark::State& state) { decrypt(state, engine::RijndaelCode::Fastest); }
void BM_RijndaelCbcDecrypt_OursPortable(benchmark::State& state) { decrypt(state, engine::RijndaelCode::Portable); }

void BM_RijndaelCbcDecrypt_Libmcrypt(benchmark::State& state) {
    const Material m = makeMaterial(std::size_t(state.range(0)));
    reference::McryptRijndael256 cipher("cbc", m.key, m.iv);
    Bytes buffer(m.sealed.size());
    for (auto _ : state) {
        // Decryption overwrites the buffer, so each iteration has to restore the ciphertext first.
        // The copy is inside the timed loop and counts towards the result.
        std::memcpy(buffer.data(), m.sealed.data(), buffer.size());
        cipher.decrypt(buffer);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(m.sealed.size()));
}

void BM_RijndaelCbcEncrypt_Ours(benchmark::State& state) {
    // Only the key and iv are used here; the text to encrypt is the constant buffer below.
    const Material m = makeMaterial(0);
    const Bytes plain(std::size_t(state.range(0)), 0x42);
    const engine::Rijndael256 cipher(std::span<const std::uint8_t, 32>(m.key.data(), 32));
    for (auto _ : state) {
        Bytes sealed = engine::rijndaelCbcEncrypt(cipher, std::span<const std::uint8_t, 32>(m.iv.data(), 32), plain);
        benchmark::DoNotOptimize(sealed);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(plain.size()));
}

void BM_Pbkdf2HmacSha1_1000Iterations32Bytes(benchmark::State& state) {
    const Bytes salt(32, 0x5c);
    for (auto _ : state) {
        // SHA-1 yields 20 bytes per block, so a 32-byte key takes two PBKDF2 blocks, each of 1000
        // iterations: 2000 HMAC rounds per derivation.
        Bytes key = engine::pbkdf2HmacSha1("0123456789abcdef", salt, 1000, 32);
        benchmark::DoNotOptimize(key);
    }
}

// 4 KiB is the size of a typical configuration document; 1 MiB shows the steady rate.
BENCHMARK(BM_RijndaelCbcDecrypt_Ours)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_RijndaelCbcDecrypt_OursPortable)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_RijndaelCbcDecrypt_Libmcrypt)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_RijndaelCbcEncrypt_Ours)->Arg(1 << 20);
BENCHMARK(BM_Pbkdf2HmacSha1_1000Iterations32Bytes)->Unit(benchmark::kMicrosecond);

// Initialising this constant runs the comparisons during static initialisation, before main. The
// second call is made only if the first returns true.
const bool kCompared = bench::compare("BM_RijndaelCbcDecrypt_Ours", "BM_RijndaelCbcDecrypt_Libmcrypt") &&
                       bench::compare("BM_RijndaelCbcDecrypt_OursPortable", "BM_RijndaelCbcDecrypt_Libmcrypt");

}  // namespace
