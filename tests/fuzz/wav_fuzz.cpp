// Fuzz target: any bytes through the wave decoder. It must refuse or decode without a fault, and a
// decoded sound must be well formed and within the length limit.
#include <cstddef>
#include <cstdint>

#include "engine/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaxFrames = 1 << 16;
    auto pcm = engine::decodeWav(engine::ByteView(data, size), kMaxFrames);
    if (!pcm) return 0;
    if (pcm->channels != 1 && pcm->channels != 2) __builtin_trap();
    if (pcm->frames() == 0 || pcm->frames() > kMaxFrames) __builtin_trap();
    if (pcm->samples.size() != pcm->frames() * std::size_t(pcm->channels)) __builtin_trap();
    return 0;
}
