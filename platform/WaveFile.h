#pragma once
// RIFF/WAVE files of uncompressed PCM samples: read (bounded, every chunk
// checked against the bytes there are) and written. The program's short
// notification sounds are kept in this form.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orva::platform {

struct WaveFormat {
    int channels = 1;
    int sampleRate = 22050;
    int bitsPerSample = 16;  ///< 8 (unsigned), 16, 24 or 32 (signed, little-endian)
    int BytesPerFrame() const { return channels * (bitsPerSample / 8); }
    bool operator==(const WaveFormat&) const = default;
};

struct WaveSound {
    WaveFormat format;
    std::vector<std::uint8_t> samples;  ///< interleaved frames as stored in the file
    std::size_t FrameCount() const {
        const int frame = format.BytesPerFrame();
        return frame > 0 ? samples.size() / static_cast<std::size_t>(frame) : 0;
    }
};

/// The largest sound file read (a notification sound is a few kilobytes).
inline constexpr std::uintmax_t kMaxWaveFileBytes = 16u << 20;

/// Decodes a RIFF/WAVE image. A data chunk longer than the bytes that follow
/// is cut to the whole frames there are. Nothing, with the reason in `error`,
/// for anything but PCM of 1 to 8 channels, 8/16/24/32 bits and 1 to 384000
/// frames a second, or without a single frame.
std::optional<WaveSound> ParseWave(const std::uint8_t* data, std::size_t size, std::string& error);
/// Reads and decodes the file (at most kMaxWaveFileBytes).
std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& file, std::string& error);
/// The file image of the sound: "RIFF", a 16-byte "fmt " chunk and "data".
std::vector<std::uint8_t> EncodeWave(const WaveSound& sound);

}  // namespace orva::platform
