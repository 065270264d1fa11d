// soundgen: makes the game's sounds, at build time, so that every sound is our own.
//
//     soundgen <folder>
//
// Writes mono 16-bit wave files at 22050 Hz into <folder>: an engine loop per car model
// (engine0 ... engine4, each its own note), the tyre squeal loop, the landing thump, the boost
// whoosh, the spike hit, the finish fanfare, the points panel's count-up tick, the fail sting, the
// UI click and the menu and driving music loops. Loops hold whole periods of everything in them,
// so they repeat without a seam. Noise comes from a fixed-seed generator: every build makes the
// same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/wav.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

// A repeatable white noise in -1..1.
class Noise {
public:
    double next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return double(state_ >> 11) / double(1ull << 52) - 1.0;
    }

private:
    std::uint64_t state_ = 0x5eed;
};

Samples silence(double seconds) { return Samples(std::size_t(std::lround(seconds * kRate)), 0.0); }

double seconds(std::size_t i) { return double(i) / kRate; }

// A note whose harmonics fall off as 1/n^slope: a soft tone at slope 2, brassy at 1.
double tone(double phase, int harmonics, double slope) {
    double value = 0.0;
    for (int n = 1; n <= harmonics; ++n) value += std::sin(phase * n) / std::pow(n, slope);
    return value;
}

// Adds `note` (frequency in Hz, start and length in seconds) with an attack-decay envelope.
void addNote(Samples& out, double frequency, double start, double length, double gain, int harmonics, double slope,
             double decay) {
    const auto first = std::size_t(start * kRate);
    const auto count = std::size_t(length * kRate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = seconds(i);
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-t * decay) * std::min(1.0, (length - t) / 0.02);
        out[first + i] += gain * envelope * tone(kTau * frequency * t, harmonics, slope);
    }
}

// One pole low-pass filter, `cutoff` in Hz.
void lowPass(Samples& samples, double cutoff) {
    const double a = 1.0 - std::exp(-kTau * cutoff / kRate);
    double y = 0.0;
    for (double& x : samples) x = y += a * (x - y);
}

// The engine: a fundamental of `period` samples with the uneven firing of its cylinders, a little
// exhaust noise that repeats every period, 24 periods long.
Samples engineLoop(int period, int cylinders) {
    constexpr int kPeriods = 24;
    Noise noise;
    Samples rasp(static_cast<std::size_t>(period));
    for (double& r : rasp) r = noise.next();
    Samples out(std::size_t(period * kPeriods));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double phase = kTau * double(i % std::size_t(period)) / period;
        double firing = 0.0;
        for (int c = 0; c < cylinders; ++c) firing += std::pow(0.5 + 0.5 * std::cos(phase * cylinders - c), 6) * 0.15;
        out[i] = 0.55 * std::sin(phase) + 0.22 * std::sin(2 * phase + 0.4) + 0.1 * std::sin(3 * phase + 1.1) + firing +
                 0.06 * rasp[i % std::size_t(period)];
    }
    return out;
}

// Tyre squeal: a wavering whistle over hiss; the wobble and the whistle repeat 10 times a loop.
Samples squealLoop() {
    Noise noise;
    Samples out = silence(0.5);
    Samples hiss(out.size());
    for (double& h : hiss) h = noise.next();
    lowPass(hiss, 3000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        const double wobble = std::sin(kTau * 12.0 * t);  // 12 Hz: 6 whole cycles in 0.5 s
        out[i] = 0.45 * std::sin(kTau * 1100.0 * t + 2.0 * wobble) + 0.15 * std::sin(kTau * 2200.0 * t) + 0.3 * hiss[i];
    }
    return out;
}

Samples landThump() {
    Noise noise;
    Samples out = silence(0.4);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        phase += kTau * (40.0 + 70.0 * std::exp(-t * 18.0)) / kRate;
        out[i] = std::exp(-t * 11.0) * (0.9 * std::sin(phase) + 0.35 * noise.next() * std::exp(-t * 40.0));
    }
    return out;
}

Samples boostWhoosh() {
    Noise noise;
    Samples out = silence(1.1);
    double low = 0.0, band = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        // A resonant filter swept up over white noise, as air rushing past.
        const double f = 2.0 * std::sin(std::numbers::pi * (300.0 + 2500.0 * t) / kRate);
        const double x = noise.next();
        low += f * band;
        band += f * (x - low - 0.3 * band);
        const double envelope = std::min(1.0, t / 0.15) * std::exp(-t * 2.2);
        out[i] = 0.8 * envelope * band;
    }
    return out;
}

Samples spikeHit() {
    Noise noise;
    Samples out = silence(0.6);
    const double partials[] = {523.0, 1311.0, 2039.0, 2987.0};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        double metal = 0.0;
        for (int p = 0; p < 4; ++p)
            metal += std::sin(kTau * partials[p] * t) * std::exp(-t * (6.0 + 4.0 * p)) / (p + 1);
        out[i] = 0.6 * metal + 0.6 * noise.next() * std::exp(-t * 60.0);
    }
    return out;
}

Samples fanfare() {
    Samples out = silence(2.0);
    const double notes[] = {392.0, 523.25, 659.25, 783.99};
    for (int n = 0; n < 4; ++n) addNote(out, notes[n], 0.14 * n, n == 3 ? 1.4 : 0.3, 0.3, 8, 1.0, n == 3 ? 1.5 : 3.0);
    addNote(out, 523.25, 0.42, 1.4, 0.15, 8, 1.0, 1.5);
    addNote(out, 659.25, 0.42, 1.4, 0.15, 8, 1.0, 1.5);
    return out;
}

Samples countTick() {
    Samples out = silence(0.05);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        out[i] = 0.5 * std::sin(kTau * 1800.0 * t) * std::exp(-t * 90.0);
    }
    return out;
}

Samples failSting() {
    Samples out = silence(1.4);
    const double notes[] = {392.0, 369.99, 349.23, 311.13};
    for (int n = 0; n < 4; ++n) addNote(out, notes[n], 0.22 * n, n == 3 ? 0.7 : 0.24, 0.32, 6, 1.3, 2.5);
    addNote(out, 155.56, 0.66, 0.7, 0.25, 6, 1.3, 2.5);
    return out;
}

Samples uiClick() {
    Noise noise;
    Samples out = silence(0.03);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        out[i] = std::exp(-t * 250.0) * (0.5 * std::sin(kTau * 2600.0 * t) + 0.3 * noise.next());
    }
    return out;
}

// A loop of `bars` bars of four beats: a bass line, chords and, when `drums`, a kick and a hat.
Samples musicLoop(double bpm, const std::vector<std::vector<double>>& chords, bool drums) {
    const double beat = 60.0 / bpm;
    const auto bars = chords.size();
    Samples out = silence(beat * 4.0 * double(bars));
    for (std::size_t bar = 0; bar < bars; ++bar) {
        const double start = beat * 4.0 * double(bar);
        const std::vector<double>& chord = chords[bar];
        for (const double note : chord) addNote(out, note, start, beat * 4.0 - 0.03, 0.07, 5, 2.0, 0.6);
        for (int b = 0; b < 4; ++b) {
            addNote(out, chord[0] / 2.0, start + beat * b, beat * 0.9, 0.2, 4, 1.5, 3.0);
            addNote(out, chord[std::size_t(b % int(chord.size()))] * 2.0, start + beat * (b + 0.5), beat * 0.4, 0.06, 3,
                    2.0, 6.0);
        }
    }
    if (drums) {
        Noise noise;
        const auto beatSamples = std::size_t(beat * kRate);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = seconds(i % beatSamples);
            const double halfBeat = seconds(i % (beatSamples / 2));
            out[i] += 0.35 * std::sin(kTau * (50.0 + 90.0 * std::exp(-t * 30.0)) * t) * std::exp(-t * 12.0);
            out[i] += 0.05 * noise.next() * std::exp(-halfBeat * 70.0);
        }
    }
    return out;
}

bool write(const std::filesystem::path& folder, const std::string& name, const Samples& samples) {
    engine::Pcm pcm{kRate, 1, {}};
    const double peak =
        std::max(1e-9, std::abs(*std::max_element(samples.begin(), samples.end(),
                                                  [](double a, double b) { return std::abs(a) < std::abs(b); })));
    // Every sound peaks at the same level; the game sets how loud each is heard.
    const double gain = 0.9 / peak;
    for (const double s : samples)
        pcm.samples.push_back(std::int16_t(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767.0)));
    const engine::Bytes bytes = engine::encodeWav(pcm);
    std::ofstream out(folder / (name + ".wav"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) std::fprintf(stderr, "soundgen: cannot write %s.wav in %s\n", name.c_str(), folder.string().c_str());
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: soundgen <folder>\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // Engine notes: one period in samples and the cylinders, per car model.
    const int periods[] = {200, 240, 176, 160, 280};
    const int cylinders[] = {4, 6, 4, 8, 2};
    bool ok = true;
    for (int model = 0; model < 5; ++model)
        ok &= write(folder, "engine" + std::to_string(model), engineLoop(periods[model], cylinders[model]));
    ok &= write(folder, "squeal", squealLoop());
    ok &= write(folder, "land", landThump());
    ok &= write(folder, "boost", boostWhoosh());
    ok &= write(folder, "spike", spikeHit());
    ok &= write(folder, "fanfare", fanfare());
    ok &= write(folder, "tick", countTick());
    ok &= write(folder, "fail", failSting());
    ok &= write(folder, "click", uiClick());
    // C, A minor, F, G; and for driving A minor, F, C, G, faster and with drums.
    const double c[] = {261.63, 329.63, 392.0}, am[] = {220.0, 261.63, 329.63}, f[] = {174.61, 220.0, 261.63},
                 g[] = {196.0, 246.94, 293.66};
    auto chord = [](const double* n) { return std::vector<double>(n, n + 3); };
    ok &= write(folder, "music_menu", musicLoop(90.0, {chord(c), chord(am), chord(f), chord(g)}, false));
    ok &= write(folder, "music_drive", musicLoop(128.0, {chord(am), chord(f), chord(c), chord(g)}, true));
    return ok ? 0 : 1;
}
