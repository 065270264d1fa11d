/*
 * Converts between the bytes of a RIFF/WAVE file and interleaved 16-bit samples, assembling every
 * number byte by byte in little-endian order so that the host's own order does not matter.
 * Decoding walks the chunks once from offset 12, keeps the format when it meets it and returns
 * from inside the data chunk, so chunks after the sound are not examined. Encoding writes one
 * fixed header followed by the samples.
 */
#include "engine/wav.h"

#include <cstring>
#include <string>

namespace engine {

namespace {

// Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of 0x80 or
// more would be shifted into the sign bit.
std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t readU16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

void putU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void putU16(Bytes& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void putTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
}

}  // namespace

Result<Pcm> decodeWav(ByteView bytes, std::size_t maxFrames) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    Pcm pcm;
    bool haveFormat = false;
    std::size_t at = 12;
    // The subtraction cannot wrap, because `at` never passes the end: it starts at 12 after the
    // size check and the break below stops a step too far.
    while (bytes.size() - at >= 8) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = readU32(chunk + 4);
        const std::size_t body = at + 8;
        // Compared with the bytes left rather than as body + size, which could wrap where size_t
        // has 32 bits.
        if (size > bytes.size() - body) return fail("a chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Sixteen bytes of body reach up to chunk + 23, just enough for the last field read,
            // the two bytes at chunk + 22.
            if (size < 16) return fail("the format chunk is too short");
            const std::uint16_t format = readU16(chunk + 8);
            pcm.channels = readU16(chunk + 10);
            const std::uint32_t rate = readU32(chunk + 12);
            const std::uint16_t bits = readU16(chunk + 22);
            if (format != 1 || bits != 16) return fail("only 16-bit integer samples are read");
            if (pcm.channels != 1 && pcm.channels != 2) return fail("only mono and stereo sounds are read");
            if (rate < 8000 || rate > 192000) return fail("sample rate " + std::to_string(rate) + " is out of range");
            pcm.sampleRate = int(rate);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail("the data chunk comes before the format chunk");
            const std::size_t frameBytes = 2 * std::size_t(pcm.channels);
            // Rounds down to whole frames: 4002 bytes of stereo give 1000 frames of 4 bytes, and
            // the last 2 bytes are ignored.
            const std::size_t frames = size / frameBytes;
            if (frames == 0) return fail("the sound has no samples");
            if (frames > maxFrames) return fail("the sound is longer than " + std::to_string(maxFrames) + " frames");
            pcm.samples.resize(frames * std::size_t(pcm.channels));
            for (std::size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = std::int16_t(readU16(bytes.data() + body + 2 * i));
            return pcm;
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
        // An odd-sized last chunk without its padding byte puts `at` one past the end.
        if (at > bytes.size()) break;
    }
    return fail("no sound data in the file");
}

Bytes encodeWav(const Pcm& pcm) {
    const auto dataBytes = std::uint32_t(pcm.samples.size() * 2);
    Bytes out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The size counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data header, then the samples. 100 mono samples give 236, in a file of 244 bytes.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1);  // integer PCM
    putU16(out, std::uint16_t(pcm.channels));
    putU32(out, std::uint32_t(pcm.sampleRate));
    putU32(out, std::uint32_t(pcm.sampleRate * pcm.channels * 2));
    putU16(out, std::uint16_t(pcm.channels * 2));
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, dataBytes);
    for (const std::int16_t s : pcm.samples) putU16(out, std::uint16_t(s));
    return out;
}

}  // namespace engine
