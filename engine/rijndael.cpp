#include "engine/rijndael.h"

#include <string>

#include "engine/rijndael_aesni.h"

namespace engine {

namespace {

// State and round keys are held as 8 column words; byte r of a column (row r) sits in bits
// 8r..8r+7, so a column loads from memory in little-endian order. Each T-table entry is the
// MixColumns (or InvMixColumns) column contributed by one substituted byte of one row; the
// tables for rows 1 to 3 are the row-0 table rotated by 8, 16 and 24 bits.

constexpr std::uint8_t xtime(std::uint8_t x) { return std::uint8_t((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00)); }

constexpr std::uint8_t gfMul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if (b & 1) product ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return product;
}

constexpr std::uint8_t rotl8(std::uint8_t x, int shift) { return std::uint8_t((x << shift) | (x >> (8 - shift))); }

constexpr std::uint32_t rotl32(std::uint32_t x, int shift) {
    return shift == 0 ? x : (x << shift) | (x >> (32 - shift));
}

constexpr std::uint32_t pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return std::uint32_t(b0) | (std::uint32_t(b1) << 8) | (std::uint32_t(b2) << 16) | (std::uint32_t(b3) << 24);
}

struct Tables {
    std::uint8_t sbox[256]{};
    std::uint8_t inverseSbox[256]{};
    std::uint32_t encrypt[4][256]{};
    std::uint32_t decrypt[4][256]{};
};

constexpr Tables makeTables() {
    Tables t;
    // Walk the multiplicative group with generator 3 and its inverse together, so each step has
    // a value and its inverse at hand; the S-box is the affine map of the inverse.
    std::uint8_t p = 1;
    std::uint8_t q = 1;
    do {
        p = std::uint8_t(p ^ (p << 1) ^ ((p & 0x80) ? 0x1b : 0x00));
        q = std::uint8_t(q ^ (q << 1));
        q = std::uint8_t(q ^ (q << 2));
        q = std::uint8_t(q ^ (q << 4));
        if (q & 0x80) q ^= 0x09;
        const std::uint8_t affine = std::uint8_t(q ^ rotl8(q, 1) ^ rotl8(q, 2) ^ rotl8(q, 3) ^ rotl8(q, 4));
        t.sbox[p] = std::uint8_t(affine ^ 0x63);
    } while (p != 1);
    t.sbox[0] = 0x63;
    for (int x = 0; x < 256; ++x) t.inverseSbox[t.sbox[x]] = std::uint8_t(x);

    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = t.sbox[x];
        const std::uint32_t e = pack(gfMul(s, 2), s, s, gfMul(s, 3));
        const std::uint8_t v = t.inverseSbox[x];
        const std::uint32_t d = pack(gfMul(v, 14), gfMul(v, 9), gfMul(v, 13), gfMul(v, 11));
        for (int row = 0; row < 4; ++row) {
            t.encrypt[row][x] = rotl32(e, 8 * row);
            t.decrypt[row][x] = rotl32(d, 8 * row);
        }
    }
    return t;
}

constexpr Tables kTables = makeTables();

static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x53] == 0xed && kTables.sbox[0xff] == 0x16);
static_assert(kTables.inverseSbox[0x63] == 0x00);

constexpr int kColumns = 8;

inline std::uint32_t byteOf(std::uint32_t word, int row) { return (word >> (8 * row)) & 0xff; }

inline std::uint32_t load(const std::uint8_t* p) { return pack(p[0], p[1], p[2], p[3]); }

inline void store(std::uint32_t word, std::uint8_t* p) {
    p[0] = std::uint8_t(word);
    p[1] = std::uint8_t(word >> 8);
    p[2] = std::uint8_t(word >> 16);
    p[3] = std::uint8_t(word >> 24);
}

std::uint32_t subWord(std::uint32_t word) {
    return pack(kTables.sbox[byteOf(word, 0)], kTables.sbox[byteOf(word, 1)], kTables.sbox[byteOf(word, 2)],
                kTables.sbox[byteOf(word, 3)]);
}

// InvMixColumns of one column: the decryption tables already hold InvMixColumns of the inverse
// S-box, so feeding them S-box outputs cancels the substitution.
std::uint32_t inverseMixColumn(std::uint32_t word) {
    const auto& d = kTables.decrypt;
    const auto& s = kTables.sbox;
    return d[0][s[byteOf(word, 0)]] ^ d[1][s[byteOf(word, 1)]] ^ d[2][s[byteOf(word, 2)]] ^ d[3][s[byteOf(word, 3)]];
}

// ShiftRows for a block of 8 columns moves rows 1, 2 and 3 left by 1, 3 and 4 columns; the
// round reads, for output column j, row r from input column j + offset(r).
template <int J>
inline std::uint32_t encryptColumn(const std::uint32_t* s, const std::uint32_t* key) {
    const auto& te = kTables.encrypt;
    return te[0][byteOf(s[J], 0)] ^ te[1][byteOf(s[(J + 1) % kColumns], 1)] ^ te[2][byteOf(s[(J + 3) % kColumns], 2)] ^
           te[3][byteOf(s[(J + 4) % kColumns], 3)] ^ key[J];
}

template <int J>
inline std::uint32_t encryptLastColumn(const std::uint32_t* s, const std::uint32_t* key) {
    const auto& sb = kTables.sbox;
    return pack(sb[byteOf(s[J], 0)], sb[byteOf(s[(J + 1) % kColumns], 1)], sb[byteOf(s[(J + 3) % kColumns], 2)],
                sb[byteOf(s[(J + 4) % kColumns], 3)]) ^
           key[J];
}

// The inverse rotation reads row r from column j - offset(r).
template <int J>
inline std::uint32_t decryptColumn(const std::uint32_t* s, const std::uint32_t* key) {
    const auto& td = kTables.decrypt;
    return td[0][byteOf(s[J], 0)] ^ td[1][byteOf(s[(J + 7) % kColumns], 1)] ^ td[2][byteOf(s[(J + 5) % kColumns], 2)] ^
           td[3][byteOf(s[(J + 4) % kColumns], 3)] ^ key[J];
}

template <int J>
inline std::uint32_t decryptLastColumn(const std::uint32_t* s, const std::uint32_t* key) {
    const auto& ib = kTables.inverseSbox;
    return pack(ib[byteOf(s[J], 0)], ib[byteOf(s[(J + 7) % kColumns], 1)], ib[byteOf(s[(J + 5) % kColumns], 2)],
                ib[byteOf(s[(J + 4) % kColumns], 3)]) ^
           key[J];
}

inline void encryptRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* key) {
    t[0] = encryptColumn<0>(s, key);
    t[1] = encryptColumn<1>(s, key);
    t[2] = encryptColumn<2>(s, key);
    t[3] = encryptColumn<3>(s, key);
    t[4] = encryptColumn<4>(s, key);
    t[5] = encryptColumn<5>(s, key);
    t[6] = encryptColumn<6>(s, key);
    t[7] = encryptColumn<7>(s, key);
}
inline void encryptLastRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* key) {
    t[0] = encryptLastColumn<0>(s, key);
    t[1] = encryptLastColumn<1>(s, key);
    t[2] = encryptLastColumn<2>(s, key);
    t[3] = encryptLastColumn<3>(s, key);
    t[4] = encryptLastColumn<4>(s, key);
    t[5] = encryptLastColumn<5>(s, key);
    t[6] = encryptLastColumn<6>(s, key);
    t[7] = encryptLastColumn<7>(s, key);
}
inline void decryptRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* key) {
    t[0] = decryptColumn<0>(s, key);
    t[1] = decryptColumn<1>(s, key);
    t[2] = decryptColumn<2>(s, key);
    t[3] = decryptColumn<3>(s, key);
    t[4] = decryptColumn<4>(s, key);
    t[5] = decryptColumn<5>(s, key);
    t[6] = decryptColumn<6>(s, key);
    t[7] = decryptColumn<7>(s, key);
}
inline void decryptLastRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* key) {
    t[0] = decryptLastColumn<0>(s, key);
    t[1] = decryptLastColumn<1>(s, key);
    t[2] = decryptLastColumn<2>(s, key);
    t[3] = decryptLastColumn<3>(s, key);
    t[4] = decryptLastColumn<4>(s, key);
    t[5] = decryptLastColumn<5>(s, key);
    t[6] = decryptLastColumn<6>(s, key);
    t[7] = decryptLastColumn<7>(s, key);
}

}  // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t, kKeySize> key) {
    constexpr int keyWords = int(kKeySize / 4);
    constexpr int totalWords = (kRounds + 1) * kColumns;
    auto& w = encryptKeys_;
    for (int i = 0; i < keyWords; ++i) w[i] = load(key.data() + 4 * i);
    std::uint8_t roundConstant = 0x01;
    for (int i = keyWords; i < totalWords; ++i) {
        std::uint32_t temp = w[i - 1];
        if (i % keyWords == 0) {
            // RotWord moves byte 1 to byte 0, which in this packing is a right rotation.
            temp = subWord(rotl32(temp, 24)) ^ roundConstant;
            roundConstant = xtime(roundConstant);
        } else if (i % keyWords == 4) {
            temp = subWord(temp);
        }
        w[i] = w[i - keyWords] ^ temp;
    }

    // Equivalent inverse cipher: round keys in reverse order, with InvMixColumns applied to
    // every round key but the first and the last, so decryption rounds have the encryption shape.
    for (int r = 0; r <= kRounds; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const std::uint32_t word = encryptKeys_[(kRounds - r) * kColumns + c];
            decryptKeys_[r * kColumns + c] = (r == 0 || r == kRounds) ? word : inverseMixColumn(word);
        }
    }
}

void Rijndael256::encryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    std::uint32_t s[kColumns];
    std::uint32_t t[kColumns];
    const std::uint32_t* key = encryptKeys_.data();
    for (int c = 0; c < kColumns; ++c) s[c] = load(in + 4 * c) ^ key[c];
    // Rounds 1 to 12 in pairs (ping-ponging between s and t), then round 13 and the last round.
    static_assert(kRounds == 14);
    for (int r = 1; r < kRounds - 1; r += 2) {
        encryptRound(s, t, key + r * kColumns);
        encryptRound(t, s, key + (r + 1) * kColumns);
    }
    encryptRound(s, t, key + (kRounds - 1) * kColumns);
    encryptLastRound(t, s, key + kRounds * kColumns);
    for (int c = 0; c < kColumns; ++c) store(s[c], out + 4 * c);
}

void Rijndael256::decryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    std::uint32_t s[kColumns];
    std::uint32_t t[kColumns];
    const std::uint32_t* key = decryptKeys_.data();
    for (int c = 0; c < kColumns; ++c) s[c] = load(in + 4 * c) ^ key[c];
    for (int r = 1; r < kRounds - 1; r += 2) {
        decryptRound(s, t, key + r * kColumns);
        decryptRound(t, s, key + (r + 1) * kColumns);
    }
    decryptRound(s, t, key + (kRounds - 1) * kColumns);
    decryptLastRound(t, s, key + kRounds * kColumns);
    for (int c = 0; c < kColumns; ++c) store(s[c], out + 4 * c);
}

Bytes rijndaelCbcEncrypt(const Rijndael256& cipher, std::span<const std::uint8_t, 32> iv, ByteView plain) {
    constexpr std::size_t block = Rijndael256::kBlockSize;
    const std::size_t padding = block - plain.size() % block;
    Bytes out(plain.begin(), plain.end());
    out.insert(out.end(), padding, std::uint8_t(padding));

    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < out.size(); offset += block) {
        std::uint8_t* chunk = out.data() + offset;
        for (std::size_t i = 0; i < block; ++i) chunk[i] ^= previous[i];
        cipher.encryptBlock(chunk, chunk);
        previous = chunk;
    }
    return out;
}

bool rijndaelHasAesInstructions() {
    static const bool has = rijndael_aesni::available();
    return has;
}

Result<Bytes> rijndaelCbcDecrypt(const Rijndael256& cipher, std::span<const std::uint8_t, 32> iv, ByteView sealed,
                                 RijndaelCode code) {
    constexpr std::size_t block = Rijndael256::kBlockSize;
    if (sealed.empty() || sealed.size() % block != 0) {
        return fail("ciphertext length " + std::to_string(sealed.size()) + " is not a positive multiple of 32");
    }
    Bytes out(sealed.size());
    if (code == RijndaelCode::Fastest && rijndaelHasAesInstructions()) {
        // The round keys' words hold byte 0 of a column in their low bits: on x86, the only home
        // of these instructions, that is the block's byte order in memory.
        rijndael_aesni::cbcDecrypt(reinterpret_cast<const std::uint8_t*>(cipher.decryptKeys_.data()), iv.data(),
                                   sealed.data(), out.data(), sealed.size() / block);
    } else {
        const std::uint8_t* previous = iv.data();
        for (std::size_t offset = 0; offset < sealed.size(); offset += block) {
            std::uint8_t* chunk = out.data() + offset;
            cipher.decryptBlock(sealed.data() + offset, chunk);
            for (std::size_t i = 0; i < block; ++i) chunk[i] ^= previous[i];
            previous = sealed.data() + offset;
        }
    }

    // Look at every byte of the last block whatever the pad length says, so the time taken does
    // not tell where the padding went wrong.
    const std::size_t padding = out.back();
    unsigned bad = unsigned(padding == 0) | unsigned(padding > block);
    for (std::size_t i = 0; i < block; ++i) {
        const bool inPadding = i < padding;
        bad |= unsigned(inPadding) & unsigned(out[out.size() - 1 - i] != padding);
    }
    if (bad != 0) return fail("bad padding");
    out.resize(out.size() - padding);
    return out;
}

}  // namespace engine
