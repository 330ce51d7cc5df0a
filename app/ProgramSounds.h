#pragma once
// The program's own notification sounds, synthesised from a table of tones
// (a few partials under one envelope). The build writes them as RIFF/WAVE
// files into <build>/share/quorvane/sounds and installs them beside the
// program's other data; the player finds them there at run time.
#include <array>
#include <vector>

#include "platform/WaveFile.h"

namespace orva::app {

struct SoundPartial {
    double hertz = 0;
    double level = 0;  ///< share of full scale; the levels of a sound add up to less than 1
};

struct ProgramSound {
    const char* fileName;
    double seconds;
    double attackSeconds;  ///< linear rise from silence
    double decaySeconds;   ///< time constant of the exponential fall after the rise
    std::array<SoundPartial, 3> partials;
};

/// Every sound the program plays by name.
const std::vector<ProgramSound>& ProgramSounds();

/// Frames a second of the synthesised files (mono, 16 bit).
inline constexpr int kProgramSoundRate = 22050;
/// Length of the linear fade to silence at the end of every sound.
inline constexpr double kProgramSoundFadeSeconds = 0.02;

/// The samples of the sound: starts and ends on silence, never clips.
platform::WaveSound SynthesizeSound(const ProgramSound& sound);

}  // namespace orva::app
