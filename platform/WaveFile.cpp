/*
 * Turns a RIFF/WAVE image into a format plus raw sample bytes, and back. The reader walks the
 * chunks in file order, carrying the format found on the way to the data chunk, and ends
 * successfully at the first data chunk that holds a whole frame. Reading from disk only adds file
 * checks and the path in the error text before handing the bytes to the same parser. The encoder
 * writes a fixed 44-byte header, then the samples.
 */
#include "platform/WaveFile.h"

#include <fstream>
#include <system_error>

namespace orva::platform {

namespace {

constexpr int kPcmFormatTag = 1;

// Builds the value from single bytes, lowest first, so the result does not depend on the machine's
// byte order or on alignment. Each byte is widened before its shift; a byte promoted to int could
// be shifted into the sign bit. The caller ensures four readable bytes.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool Tag(const std::uint8_t* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::optional<WaveSound> ParseWave(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (data == nullptr || size < 12 || !Tag(data, "RIFF") || !Tag(data + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::optional<WaveFormat> format;
    std::size_t at = 12;
    // `at` stays at or below `size`, so the unsigned subtraction cannot wrap. Fewer than 8 bytes
    // cannot hold a chunk's tag and size.
    while (size - at >= 8) {
        const std::uint8_t* chunk = data + at;
        const std::size_t declared = U32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = size - body;
        if (Tag(chunk, "fmt ")) {
            // Both sizes are needed: `declared` is only the file's claim, `available` is what can
            // be read. The fields below reach the 16th byte of the body.
            if (declared < 16 || available < 16) {
                error = "the format chunk is too short";
                return std::nullopt;
            }
            const int tag = U16(chunk + 8);
            WaveFormat f;
            f.channels = U16(chunk + 10);
            const std::uint32_t rate = U32(chunk + 12);
            const int blockAlign = U16(chunk + 20);
            f.bitsPerSample = U16(chunk + 22);
            if (tag != kPcmFormatTag) {
                error = "the samples are not plain PCM (format " + std::to_string(tag) + ")";
                return std::nullopt;
            }
            if (f.channels < 1 || f.channels > 8) {
                error = "unsupported channel count " + std::to_string(f.channels);
                return std::nullopt;
            }
            // Compared while still unsigned, so a huge rate is refused before the cast to int
            // could make it negative.
            if (rate < 1 || rate > 384000) {
                error = "unsupported sample rate " + std::to_string(rate);
                return std::nullopt;
            }
            f.sampleRate = static_cast<int>(rate);
            if (f.bitsPerSample != 8 && f.bitsPerSample != 16 && f.bitsPerSample != 24 && f.bitsPerSample != 32) {
                error = "unsupported sample size of " + std::to_string(f.bitsPerSample) + " bits";
                return std::nullopt;
            }
            // From here a frame is 1 to 32 bytes, so the remainder taken for the data chunk never
            // divides by zero.
            if (blockAlign != f.BytesPerFrame()) {
                error = "the frame size " + std::to_string(blockAlign) + " does not match the format";
                return std::nullopt;
            }
            format = f;
        } else if (Tag(chunk, "data")) {
            if (!format) {
                error = "the samples come before their format";
                return std::nullopt;
            }
            const std::size_t frame = static_cast<std::size_t>(format->BytesPerFrame());
            std::size_t bytes = declared < available ? declared : available;
            // Drops a partial last frame: 19 bytes of 2-byte frames become 18.
            bytes -= bytes % frame;
            if (bytes == 0) {
                error = "the file holds no samples";
                return std::nullopt;
            }
            WaveSound sound;
            sound.format = *format;
            sound.samples.assign(data + body, data + body + bytes);
            return sound;
        }
        // Other chunks (lists, cues) are stepped over; chunks are padded to even sizes.
        if (declared >= available) break;
        // A body of 3 bytes starting at 20 puts the next chunk at 24, not 23.
        at = body + declared + (declared & 1u);
        if (at > size) break;
    }
    error = format ? "the file holds no samples" : "the file has no format chunk";
    return std::nullopt;
}

std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        error = "cannot read " + file.string() + ": " + (ec ? ec.message() : "not a regular file");
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so the file's size cannot demand more memory than
    // the limit.
    if (size > kMaxWaveFileBytes) {
        error = file.string() + " is too large for a sound (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that has become shorter since its size was taken fails here, because a short read
    // sets the stream's fail state.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::optional<WaveSound> sound = ParseWave(bytes.data(), bytes.size(), error);
    if (!sound) error = file.string() + ": " + error;
    return sound;
}

std::vector<std::uint8_t> EncodeWave(const WaveSound& sound) {
    const WaveFormat& f = sound.format;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.samples.size());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes + 1);
    PutTag(out, "RIFF");
    // Counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples and their pad. With 5 sample bytes it is 42, in a file of 50.
    Put32(out, 36 + dataBytes + (dataBytes & 1u));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, kPcmFormatTag);
    Put16(out, static_cast<std::uint16_t>(f.channels));
    Put32(out, static_cast<std::uint32_t>(f.sampleRate));
    Put32(out, static_cast<std::uint32_t>(f.sampleRate * f.BytesPerFrame()));
    Put16(out, static_cast<std::uint16_t>(f.BytesPerFrame()));
    Put16(out, static_cast<std::uint16_t>(f.bitsPerSample));
    PutTag(out, "data");
    Put32(out, dataBytes);
    out.insert(out.end(), sound.samples.begin(), sound.samples.end());
    // The pad byte is counted in the RIFF size but not in the data size, so a reader does not take
    // it for a sample.
    if (dataBytes & 1u) out.push_back(0);
    return out;
}

}  // namespace orva::platform
