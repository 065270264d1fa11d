#include "engine/rijndael_aesni.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace engine::rijndael_aesni {

namespace {

// Only the functions below are compiled for the AES instructions; the rest of the program keeps
// the baseline instruction set, and these run only after available() said yes.
#define STUNT_AESNI __attribute__((target("aes,sse4.1")))

// For the inverse row shift by 0, 1, 3 and 4 of 8 columns: byte q of the blend takes the second
// half where the mask byte is set, and the shuffle then moves it to its place in the half, ready
// for AESDEC's inverse shift by 0 to 3 of 4 columns. The other half uses the opposite blend.
STUNT_AESNI inline __m128i blendMask() {
    return _mm_setr_epi8(0, 0, 0, -128, 0, 0, -128, -128, 0, 0, -128, -128, 0, -128, -128, -128);
}
STUNT_AESNI inline __m128i shuffle() { return _mm_setr_epi8(0, 1, 14, 15, 4, 5, 2, 3, 8, 9, 6, 7, 12, 13, 10, 11); }

struct State {
    __m128i low;   // columns 0-3
    __m128i high;  // columns 4-7
};

STUNT_AESNI inline __m128i load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
STUNT_AESNI inline void store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

STUNT_AESNI inline void arrange(State& s, __m128i mask, __m128i order) {
    const __m128i low = _mm_blendv_epi8(s.low, s.high, mask);
    const __m128i high = _mm_blendv_epi8(s.high, s.low, mask);
    s.low = _mm_shuffle_epi8(low, order);
    s.high = _mm_shuffle_epi8(high, order);
}

// Four blocks at a time: CBC decryption needs no block's result for the next, so the rounds of
// four blocks overlap in the pipeline.
constexpr std::size_t kLanes = 4;
constexpr int kRounds = 14;

template <std::size_t Lanes>
STUNT_AESNI inline void decryptBlocks(const std::uint8_t* keys, const std::uint8_t* in, State (&s)[Lanes]) {
    const __m128i mask = blendMask();
    const __m128i order = shuffle();
    const __m128i firstLow = load(keys);
    const __m128i firstHigh = load(keys + 16);
    for (std::size_t b = 0; b < Lanes; ++b) {
        s[b].low = _mm_xor_si128(load(in + 32 * b), firstLow);
        s[b].high = _mm_xor_si128(load(in + 32 * b + 16), firstHigh);
    }
    for (int r = 1; r < kRounds; ++r) {
        const __m128i keyLow = load(keys + 32 * r);
        const __m128i keyHigh = load(keys + 32 * r + 16);
        for (std::size_t b = 0; b < Lanes; ++b) {
            arrange(s[b], mask, order);
            s[b].low = _mm_aesdec_si128(s[b].low, keyLow);
            s[b].high = _mm_aesdec_si128(s[b].high, keyHigh);
        }
    }
    const __m128i lastLow = load(keys + 32 * kRounds);
    const __m128i lastHigh = load(keys + 32 * kRounds + 16);
    for (std::size_t b = 0; b < Lanes; ++b) {
        arrange(s[b], mask, order);
        s[b].low = _mm_aesdeclast_si128(s[b].low, lastLow);
        s[b].high = _mm_aesdeclast_si128(s[b].high, lastHigh);
    }
}

// CBC: each plaintext block is its decrypted block XOR the ciphertext block before it.
STUNT_AESNI inline void chainAndStore(const State& s, const std::uint8_t* previous, std::uint8_t* out) {
    store(out, _mm_xor_si128(s.low, load(previous)));
    store(out + 16, _mm_xor_si128(s.high, load(previous + 16)));
}

}  // namespace

bool available() { return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1"); }

STUNT_AESNI void cbcDecrypt(const std::uint8_t* roundKeys, const std::uint8_t* iv, const std::uint8_t* in,
                            std::uint8_t* out, std::size_t blocks) {
    auto previous = [&](std::size_t block) { return block == 0 ? iv : in + 32 * (block - 1); };
    std::size_t i = 0;
    for (; i + kLanes <= blocks; i += kLanes) {
        State s[kLanes];
        decryptBlocks(roundKeys, in + 32 * i, s);
        for (std::size_t b = 0; b < kLanes; ++b) chainAndStore(s[b], previous(i + b), out + 32 * (i + b));
    }
    for (; i < blocks; ++i) {
        State s[1];
        decryptBlocks(roundKeys, in + 32 * i, s);
        chainAndStore(s[0], previous(i), out + 32 * i);
    }
}

}  // namespace engine::rijndael_aesni

#else

namespace engine::rijndael_aesni {

bool available() { return false; }

void cbcDecrypt(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t) {}

}  // namespace engine::rijndael_aesni

#endif
