/*
 * Computes the notification sounds from a table of tones. SynthesizeSound adds up a sound's
 * partials frame by frame, shapes them with a rise, an exponential fall and a closing fade, and
 * packs the result as 16-bit samples.
 */
#include "app/ProgramSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Sound.h"

namespace orva::app {

const std::vector<ProgramSound>& ProgramSounds() {
    static const std::vector<ProgramSound> sounds = {
        // A bright bell: E6 with two overtones, ringing out.
        {platform::kFillSound, 0.45, 0.005, 0.12, {{{1318.5, 0.55}, {2637.0, 0.25}, {3955.5, 0.10}}}},
        // A short soft click: C6 and its octave.
        {platform::kCornerSound, 0.08, 0.002, 0.025, {{{1046.5, 0.50}, {2093.0, 0.20}, {0.0, 0.0}}}},
    };
    return sounds;
}

platform::WaveSound SynthesizeSound(const ProgramSound& sound) {
    platform::WaveSound out;
    out.format = platform::WaveFormat{1, kProgramSoundRate, 16};
    const int frames = static_cast<int>(std::lround(sound.seconds * kProgramSoundRate));
    // Two bytes for each mono frame.
    out.samples.reserve(static_cast<std::size_t>(frames) * 2);
    // 441 frames at this rate; at least 1, as it is a divisor below.
    const int fadeFrames = std::max(1, static_cast<int>(std::lround(kProgramSoundFadeSeconds * kProgramSoundRate)));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kProgramSoundRate;
        double envelope = sound.attackSeconds > 0 ? std::min(1.0, t / sound.attackSeconds) : 1.0;
        // The exponent stays 0 during the rise, so the fall begins only at full height.
        envelope *= std::exp(-std::max(0.0, t - sound.attackSeconds) / sound.decaySeconds);
        const int left = frames - 1 - i;
        // The last frame has left = 0 and is exactly silent.
        if (left < fadeFrames) envelope *= static_cast<double>(left) / fadeFrames;
        double value = 0;
        for (const SoundPartial& p : sound.partials) value += p.level * std::sin(2 * std::numbers::pi * p.hertz * t);
        const long sample = std::clamp(std::lround(envelope * value * 32767.0), -32767L, 32767L);
        // Unsigned, so that the bytes split cleanly, low byte first.
        const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(sample));
        out.samples.push_back(static_cast<std::uint8_t>(word & 0xFF));
        out.samples.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return out;
}

}  // namespace orva::app
