/*
 * Feeds the parser images made by the encoder, whole, patched or cut, and compares the decoded
 * sound or the reason for refusal. A generated byte pattern stands for the samples, so the
 * expected content can be rebuilt from a format and a frame count alone. The last test goes
 * through real files to cover the size limit, missing paths and folders.
 */
#include "platform/WaveFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"

namespace orva::platform {
namespace {

using WaveBytes = std::vector<std::uint8_t>;

// Each byte depends only on its index (11, 48, 85 and so on, modulo 256), so a shorter tone is a
// prefix of a longer one. As 37 is odd, 256 bytes in a row all differ, and samples read from a
// shifted position do not compare equal.
WaveSound WaveFileTone(WaveFormat format, std::size_t frames) {
    WaveSound s;
    s.format = format;
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(format.BytesPerFrame()); ++i)
        s.samples.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    return s;
}

void WaveFileSet16(WaveBytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void WaveFileSet32(WaveBytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Offsets in the encoder's image: format fields from 20, "data" at 36, samples from 44.
constexpr std::size_t kWaveFormatTag = 20, kWaveChannels = 22, kWaveRate = 24, kWaveAlign = 32, kWaveBits = 34;
constexpr std::size_t kWaveDataTag = 36, kWaveDataSize = 40;

// An empty `error` means the image must decode to `format` and `frames`; otherwise those two are
// ignored and decoding must fail.
struct WaveFileCase {
    const char* name;
    // Called inside the loop under the case's trace, so each case starts from a fresh image and
    // cannot disturb another.
    std::function<WaveBytes()> bytes;
    WaveFormat format;            ///< expected when `error` is empty
    std::size_t frames;           ///< expected when `error` is empty
    std::string error;            ///< a part of the expected reason
};

TEST(WaveFile, ReadsPcmAndNamesWhyOtherFilesAreRefused) {
    const WaveFormat mono16{1, 22050, 16};
    const WaveFormat stereo8{2, 8000, 8};
    // Ten 2-byte frames give a 64-byte image. Most refusal cases change one field of it, so the
    // reason reported can only come from that field.
    const auto plain = [=] { return EncodeWave(WaveFileTone(mono16, 10)); };
    // In "empty data chunk" the declared size of 1 is less than one 2-byte frame, so trimming to
    // whole frames leaves nothing. "no samples" cuts the image at 36, just after the format chunk,
    // and "no format chunk" cuts it at 12, just after "WAVE".
    const std::vector<WaveFileCase> cases = {
        {"16-bit mono round trip", plain, mono16, 10, ""},
        {"8-bit stereo round trip", [=] { return EncodeWave(WaveFileTone(stereo8, 7)); }, stereo8, 7, ""},
        {"24-bit stereo", [] { return EncodeWave(WaveFileTone({2, 48000, 24}, 3)); }, {2, 48000, 24}, 3, ""},
        {"odd-sized list chunk before the samples is stepped over with its pad byte",
         [=] {
             WaveBytes b = EncodeWave(WaveFileTone(mono16, 4));
             // The size says 3 and the final zero is the pad. A parser that ignored the pad would
             // look for the next tag one byte early and miss "data".
             const WaveBytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
             b.insert(b.begin() + kWaveDataTag, list.begin(), list.end());
             return b;
         },
         mono16, 4, ""},
        {"declared data longer than the file is cut to whole frames",
         [=] {
             WaveBytes b = EncodeWave(WaveFileTone(mono16, 10));
             // The header claims 1000 bytes, but 19 of the 20 remain after the pop, which makes 9
             // whole frames and one stray byte.
             WaveFileSet32(b, kWaveDataSize, 1000);
             b.pop_back();  // half a frame at the end
             return b;
         },
         mono16, 9, ""},
        {"not RIFF", [=] { WaveBytes b = plain(); b[0] = 'X'; return b; }, {}, 0, "not a RIFF/WAVE"},
        {"RIFF of another kind", [=] { WaveBytes b = plain(); b[8] = 'A'; return b; }, {}, 0, "not a RIFF/WAVE"},
        {"shorter than a header", [] { return WaveBytes{'R', 'I', 'F', 'F', 0, 0}; }, {}, 0, "not a RIFF/WAVE"},
        {"floating-point samples", [=] { WaveBytes b = plain(); WaveFileSet16(b, kWaveFormatTag, 3); return b; }, {}, 0,
         "not plain PCM (format 3)"},
        {"no channels", [=] { WaveBytes b = plain(); WaveFileSet16(b, kWaveChannels, 0); return b; }, {}, 0,
         "channel count 0"},
        {"nine channels", [=] { WaveBytes b = plain(); WaveFileSet16(b, kWaveChannels, 9); return b; }, {}, 0,
         "channel count 9"},
        {"rate 0", [=] { WaveBytes b = plain(); WaveFileSet32(b, kWaveRate, 0); return b; }, {}, 0, "sample rate 0"},
        {"12-bit samples", [=] { WaveBytes b = plain(); WaveFileSet16(b, kWaveBits, 12); return b; }, {}, 0,
         "sample size of 12 bits"},
        {"frame size against the format", [=] { WaveBytes b = plain(); WaveFileSet16(b, kWaveAlign, 4); return b; }, {},
         0, "frame size 4"},
        {"samples before the format",
         [=] {
             WaveBytes b = plain();
             // Bytes 12 to 35 are the whole format chunk, header included. Moved behind the
             // samples it is still intact, so only the order is wrong.
             WaveBytes moved(b.begin() + 12, b.begin() + kWaveDataTag);  // the format chunk
             b.erase(b.begin() + 12, b.begin() + kWaveDataTag);
             b.insert(b.end(), moved.begin(), moved.end());
             return b;
         },
         {}, 0, "samples come before their format"},
        {"no samples", [=] { WaveBytes b = plain(); b.resize(kWaveDataTag); return b; }, {}, 0, "holds no samples"},
        {"empty data chunk", [=] { WaveBytes b = plain(); WaveFileSet32(b, kWaveDataSize, 1); return b; }, {}, 0,
         "holds no samples"},
        {"no format chunk", [=] { WaveBytes b = plain(); b.resize(12); return b; }, {}, 0, "no format chunk"},
    };
    for (const WaveFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WaveBytes bytes = c.bytes();
        std::string error;
        const std::optional<WaveSound> sound = ParseWave(bytes.data(), bytes.size(), error);
        if (c.error.empty()) {
            ASSERT_TRUE(sound.has_value()) << error;
            EXPECT_EQ(sound->format, c.format);
            EXPECT_EQ(sound->FrameCount(), c.frames);
            // For the shortened file this is the tone of 9 frames, which equals the first 18 bytes
            // of the 10-frame original.
            const WaveSound expected = WaveFileTone(c.format, c.frames);
            EXPECT_EQ(sound->samples, expected.samples);
        } else {
            EXPECT_FALSE(sound.has_value());
            // Only a part of the reason is matched, so the rest of the wording can change without
            // breaking the case.
            EXPECT_NE(error.find(c.error), std::string::npos) << "reason: " << error;
        }
    }
}

TEST(WaveFile, EveryCutOfAFileIsReadWithoutReadingPastIt) {
    // Six 4-byte frames make an image of 68 bytes, so the loop covers sizes 0 to 67, with cuts
    // inside every header field and every frame.
    const WaveBytes whole = EncodeWave(WaveFileTone({2, 11025, 16}, 6));
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // A copy of exactly `size` bytes, so that the sanitizer sees any read past it.
        const WaveBytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        std::string error;
        const std::optional<WaveSound> sound = ParseWave(cut.data(), cut.size(), error);
        // Samples start at 44: 47 bytes hold no whole frame, 48 to 51 hold one, 67 hold five.
        const std::size_t frames = size > 44 ? (size - 44) / 4 : 0;
        if (frames == 0) {
            EXPECT_FALSE(sound.has_value()) << size << " bytes";
        } else {
            ASSERT_TRUE(sound.has_value()) << size << " bytes: " << error;
            EXPECT_EQ(sound->FrameCount(), frames) << size << " bytes";
        }
    }
}

TEST(WaveFile, FilesAreReadWithinTheirBound) {
    test::TempDir dir;
    const WaveBytes image = EncodeWave(WaveFileTone({1, 8000, 8}, 5));
    // The length is passed explicitly because the image contains zero bytes, at which a plain C
    // string would end.
    const std::filesystem::path good =
        dir.Write("good.wav", std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    std::string error;
    const std::optional<WaveSound> sound = ReadWaveFile(good, error);
    ASSERT_TRUE(sound.has_value()) << error;
    EXPECT_EQ(sound->FrameCount(), 5u);

    const std::filesystem::path big = dir.Write("big.wav", "RIFF");
    // Grows the file to one byte over the limit. Its content does not matter, since the size is
    // checked before anything is read.
    std::filesystem::resize_file(big, kMaxWaveFileBytes + 1);
    EXPECT_FALSE(ReadWaveFile(big, error).has_value());
    EXPECT_NE(error.find("too large"), std::string::npos) << error;

    EXPECT_FALSE(ReadWaveFile(dir / "absent.wav", error).has_value());
    EXPECT_NE(error.find("absent.wav"), std::string::npos) << error;
    // A folder is refused whether asking for its size fails or the regular-file check turns it
    // down.
    EXPECT_FALSE(ReadWaveFile(dir.Path(), error).has_value()) << "a folder is no sound";

    const std::filesystem::path text = dir.Write("text.wav", "hello");
    EXPECT_FALSE(ReadWaveFile(text, error).has_value());
    // The parser knows no file name; this checks that the reader puts the path before its reason.
    EXPECT_NE(error.find("text.wav: not a RIFF/WAVE"), std::string::npos) << error;
}

}  // namespace
}  // namespace orva::platform
