// Sound measures: what a listener would notice in a mixed sound, read from its samples. Tests
// render the game's sound to a wave file and check it with these, as a person would listen.
//
//     auto mix = testing_support::readSound(folder() / "run.wav");
//     EXPECT_GT(testing_support::dominantFrequency(mix.between(40.0, 40.5), 40, 500), 150);
#pragma once

#include <filesystem>
#include <vector>

#include "engine/wav.h"

namespace testing_support {

// A sound reduced to one channel (the mean of the channels), with its sample rate.
struct Sound {
    int sampleRate = 44100;
    std::vector<double> samples;  // -32768..32767

    // The samples from `from` to `to` seconds (clipped to the sound).
    std::vector<double> between(double from, double to) const;
    double seconds() const { return double(samples.size()) / sampleRate; }
};

// The file's sound; fails the test (and returns an empty sound) when it cannot be read.
Sound readSound(const std::filesystem::path& file);
Sound toSound(const engine::Pcm& pcm);

double rms(const std::vector<double>& samples);
double peak(const std::vector<double>& samples);
// Whether every sample is exactly 0.
bool digitallySilent(const std::vector<double>& samples);
// The frequency (Hz, 1 Hz steps) of the strongest component from `low` to `high` Hz.
double dominantFrequency(const std::vector<double>& samples, int sampleRate, double low, double high);
// The amplitude (sample units) of that strongest component.
double bandLevel(const std::vector<double>& samples, int sampleRate, double low, double high);

}  // namespace testing_support
