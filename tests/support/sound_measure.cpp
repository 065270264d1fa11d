/*
 * Reads a wave file, mixes it down to one channel and measures stretches of it. The usual path is
 * readSound, which decodes and calls toSound, then between() to cut out a time window, then a
 * measure on that window. Levels stay in sample units throughout, so rms, peak and bandLevel can
 * be compared with each other.
 */
#include "tests/support/sound_measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

namespace testing_support {

std::vector<double> Sound::between(double from, double to) const {
    const auto clip = [this](double t) {
        // At 44100 Hz, 0.5 s becomes index 22050; negative times become 0 and late ones the end.
        // `from` must not be later than `to`, since the two indexes form an iterator range.
        return std::size_t(std::clamp(std::llround(t * sampleRate), 0LL, (long long)samples.size()));
    };
    return {samples.begin() + std::ptrdiff_t(clip(from)), samples.begin() + std::ptrdiff_t(clip(to))};
}

Sound toSound(const engine::Pcm& pcm) {
    Sound sound{pcm.sampleRate, {}};
    sound.samples.reserve(pcm.frames());
    for (std::size_t frame = 0; frame < pcm.frames(); ++frame) {
        double sum = 0.0;
        // Samples are interleaved: frame 3 of a stereo sound is at indexes 6 and 7. Opposite
        // channels cancel in the mean, so 1000 and -1000 give 0.
        for (int c = 0; c < pcm.channels; ++c) sum += pcm.samples[frame * std::size_t(pcm.channels) + std::size_t(c)];
        sound.samples.push_back(sum / pcm.channels);
    }
    return sound;
}

Sound readSound(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A whole run, however long.
    auto pcm = engine::decodeWav(bytes, bytes.size());
    // Not fatal, because ASSERT_ needs a function returning void; the test goes on with an empty
    // sound.
    EXPECT_TRUE(pcm.ok()) << file << ": " << pcm.error();
    return pcm ? toSound(*pcm) : Sound{};
}

double rms(const std::vector<double>& samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (const double s : samples) sum += s * s;
    // A sine of amplitude 1000 gives about 707 over whole periods.
    return std::sqrt(sum / double(samples.size()));
}

double peak(const std::vector<double>& samples) {
    double most = 0.0;
    for (const double s : samples) most = std::max(most, std::abs(s));
    return most;
}

bool digitallySilent(const std::vector<double>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](double s) { return s == 0.0; });
}

namespace {

struct Component {
    double frequency = 0.0;
    double amplitude = 0.0;  // of a sine over the whole window, in sample units
};

// Goertzel's filter per frequency, over a Hann window: a plain DFT at 1 Hz steps.
Component strongest(const std::vector<double>& samples, int sampleRate, double low, double high) {
    const std::size_t n = samples.size();
    std::vector<double> windowed(n);
    for (std::size_t i = 0; i < n; ++i)
        windowed[i] = samples[i] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n)));
    // Starting below zero lets the first frequency win even in silence, which therefore yields
    // `low` with amplitude 0. On a tie the lower frequency stays.
    Component best{low, -1.0};
    // Every step filters the whole window again, so cost grows with band width times length. Short
    // windows blur neighbours: half a second spreads a tone about 4 Hz to each side.
    for (double f = low; f <= high; f += 1.0) {
        const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * f / sampleRate);
        double s1 = 0.0, s2 = 0.0;
        for (const double x : windowed) {
            const double s0 = x + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        // A Hann window halves a sine's DFT magnitude: n / 4 for a unit sine.
        const double amplitude = std::sqrt(std::max(power, 0.0)) * 4.0 / double(std::max<std::size_t>(n, 1));
        if (amplitude > best.amplitude) best = {f, amplitude};
    }
    return best;
}

}  // namespace

double dominantFrequency(const std::vector<double>& samples, int sampleRate, double low, double high) {
    // Silence also returns `low`, so check bandLevel as well before trusting the frequency.
    return strongest(samples, sampleRate, low, high).frequency;
}

double bandLevel(const std::vector<double>& samples, int sampleRate, double low, double high) {
    // This is the single strongest component, not the sum of the band.
    return strongest(samples, sampleRate, low, high).amplitude;
}

}  // namespace testing_support
