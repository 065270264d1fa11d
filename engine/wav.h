// Wave files: 16-bit PCM sounds, the format the game's generated sounds are stored in and the
// offline mix is written as.
//
// Decoding reads the "fmt " and "data" chunks of a RIFF/WAVE file of 16-bit integer samples, one
// or two channels, and skips every other chunk. Sound files come from the asset folder, which a
// player can replace, so a damaged or foreign file is refused with a reason, never read past.
//
//     auto pcm = engine::decodeWav(bytes);
//     if (!pcm) engine::Log::write("sound: " + pcm.error());
#pragma once

#include <cstdint>
#include <vector>

#include "engine/bytes.h"
#include "engine/result.h"

namespace engine {

struct Pcm {
    int sampleRate = 44100;             // sample frames per second
    int channels = 1;                   // 1 (mono) or 2 (left, right interleaved)
    std::vector<std::int16_t> samples;  // interleaved; size is frames() * channels

    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

// Longest sound the game loads, in sample frames (a minute at 48 kHz).
inline constexpr std::size_t kMaxSoundFrames = 48000 * 60;

// Refuses sounds longer than `maxFrames` before reading their samples.
Result<Pcm> decodeWav(ByteView bytes, std::size_t maxFrames = kMaxSoundFrames);
// A canonical 44-byte-header WAVE file of the samples.
Bytes encodeWav(const Pcm& pcm);

}  // namespace engine
