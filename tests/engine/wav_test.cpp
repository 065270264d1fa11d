// Wave files: what the encoder writes reads back the same, and damaged or foreign files are
// refused with a reason instead of being read past their end.
#include <gtest/gtest.h>

#include <string>

#include "engine/wav.h"

namespace {

engine::Pcm stereoRamp() {
    engine::Pcm pcm{22050, 2, {}};
    for (int i = 0; i < 100; ++i) {
        pcm.samples.push_back(std::int16_t(i * 300 - 15000));
        pcm.samples.push_back(std::int16_t(-i * 300 + 15000));
    }
    return pcm;
}

TEST(WavTest, WhatIsWrittenReadsBackTheSame) {
    const engine::Pcm pcm = stereoRamp();
    const auto decoded = engine::decodeWav(engine::encodeWav(pcm));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->sampleRate, 22050);
    EXPECT_EQ(decoded->channels, 2);
    EXPECT_EQ(decoded->frames(), 100u);
    EXPECT_EQ(decoded->samples, pcm.samples);
}

TEST(WavTest, SkipsChunksItDoesNotKnowPaddingIncluded) {
    engine::Bytes bytes = engine::encodeWav(stereoRamp());
    // A three-byte "LIST" chunk (padded to four) between the format and the data.
    const engine::Bytes list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    const auto decoded = engine::decodeWav(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->samples, stereoRamp().samples);
}

TEST(WavTest, RefusesDamagedAndForeignFiles) {
    const engine::Bytes good = engine::encodeWav(stereoRamp());
    struct Case {
        std::string name;
        std::size_t offset;  // byte to change; past the end: cut the file to `value` bytes
        std::uint8_t value;
        std::string reason;
    };
    const Case cases[] = {
        {"not RIFF", 0, 'X', "not a RIFF/WAVE file"},
        {"8-bit samples", 34, 8, "only 16-bit integer samples"},
        {"float samples", 20, 3, "only 16-bit integer samples"},
        {"six channels", 22, 6, "only mono and stereo"},
        {"data chunk longer than the file", 43, 0x7f, "runs past the end"},
        {"cut after the format chunk", 1000, 36, "no sound data"},
    };
    for (const Case& c : cases) {
        engine::Bytes bytes = good;
        if (c.offset < bytes.size())
            bytes[c.offset] = c.value;
        else
            bytes.resize(c.value);
        const auto decoded = engine::decodeWav(bytes);
        ASSERT_FALSE(decoded.ok()) << c.name;
        EXPECT_NE(decoded.error().find(c.reason), std::string::npos) << c.name << ": " << decoded.error();
    }
}

TEST(WavTest, RefusesASoundLongerThanAllowedBeforeReadingIt) {
    const auto decoded = engine::decodeWav(engine::encodeWav(stereoRamp()), 99);
    ASSERT_FALSE(decoded.ok());
    EXPECT_NE(decoded.error().find("longer than 99 frames"), std::string::npos) << decoded.error();
}

}  // namespace
