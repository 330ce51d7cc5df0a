/*
 * Checks the sounds at three levels: the table names the files the player asks for, the computed
 * samples have the right format, length, loudness and pitch, and the built files hold those same
 * samples. The two helpers turn the sample bytes back into numbers and measure one frequency in
 * them.
 */
#include "app/ProgramSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/Sound.h"
#include "platform/WaveFile.h"
#include "platform/WavePlayer.h"
#include "testsupport/RecordingSoundOutput.h"
#include "testsupport/TempDir.h"

namespace orva::app {
namespace {

std::vector<double> ProgramSoundValues(const platform::WaveSound& s) {
    std::vector<double> v;
    // Reads pairs, low byte first, as SynthesizeSound writes them; a lone byte at the end would be
    // left out.
    for (std::size_t i = 0; i + 1 < s.samples.size(); i += 2)
        v.push_back(static_cast<std::int16_t>(s.samples[i] | s.samples[i + 1] << 8) / 32767.0);
    return v;
}

// The strength of one frequency in the samples (Goertzel).
double ProgramSoundStrength(const std::vector<double>& v, double hertz) {
    // The angle the tone advances in one frame.
    const double w = 2 * std::numbers::pi * hertz / kProgramSoundRate;
    double s1 = 0, s2 = 0;
    for (double x : v) {
        const double s0 = x + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The result grows with the number of samples, so it only means something compared with
    // another frequency over the same samples.
    return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2);
}

TEST(ProgramSounds, EverySoundThePlayerIsAskedForIsMade) {
    std::vector<std::string> names;
    for (const ProgramSound& s : ProgramSounds()) names.push_back(s.fileName);
    for (const char* asked : {platform::kFillSound, platform::kCornerSound})
        EXPECT_NE(std::find(names.begin(), names.end(), asked), names.end()) << asked;
}

TEST(ProgramSounds, EachToneRisesFromAndFallsToSilenceAtItsPitchWithoutClipping) {
    for (const ProgramSound& sound : ProgramSounds()) {
        SCOPED_TRACE(sound.fileName);
        const platform::WaveSound wave = SynthesizeSound(sound);
        EXPECT_EQ(wave.format, (platform::WaveFormat{1, kProgramSoundRate, 16}));
        EXPECT_EQ(wave.FrameCount(), static_cast<std::size_t>(std::lround(sound.seconds * kProgramSoundRate)));
        const std::vector<double> v = ProgramSoundValues(wave);
        ASSERT_FALSE(v.empty());
        // Exact zeros: the sines start at 0 and the fade multiplies the last frame by 0.
        EXPECT_EQ(v.front(), 0.0);
        EXPECT_EQ(v.back(), 0.0);
        double peak = 0;
        for (double x : v) peak = std::max(peak, std::abs(x));
        EXPECT_GT(peak, 0.25);
        // The levels add up to 0.90 for the first sound and 0.70 for the second, so no peak can
        // come near full scale.
        EXPECT_LT(peak, 0.99);
        // The first partial is heard; a tone half an octave away is not.
        const double pitch = sound.partials[0].hertz;
        // The square root of 2 is half an octave: 1318.5 Hz is compared with about 1865 Hz.
        EXPECT_GT(ProgramSoundStrength(v, pitch), 10 * ProgramSoundStrength(v, pitch * std::sqrt(2.0)));
    }
}

TEST(ProgramSounds, TheBuiltFilesAreFoundBesideTheBinFolderAndHoldTheTones) {
    // The test program runs from <build>/app like the program itself.
    const std::filesystem::path folder = platform::InstalledSoundFolder(platform::ExecutablePath());
    orva::test::TempDir empty;
    // The empty folder comes first, so the player has to go on to the second one to find the
    // files.
    platform::WavePlayer player({empty.Path(), folder}, std::make_unique<orva::test::RecordingSoundOutput>(empty / "r.txt"));
    for (const ProgramSound& sound : ProgramSounds()) {
        SCOPED_TRACE(sound.fileName);
        const std::optional<std::filesystem::path> file = player.FindSoundFile(sound.fileName);
        // Fatal, because the file is read through this value next.
        ASSERT_TRUE(file.has_value()) << "not in " << folder;
        std::string error;
        const std::optional<platform::WaveSound> read = platform::ReadWaveFile(*file, error);
        ASSERT_TRUE(read.has_value()) << error;
        const platform::WaveSound made = SynthesizeSound(sound);
        EXPECT_EQ(read->format, made.format);
        // Byte for byte, so files built from an older tone table fail here.
        EXPECT_EQ(read->samples, made.samples);
    }
}

}  // namespace
}  // namespace orva::app
