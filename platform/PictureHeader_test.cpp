/*
 * Builds small picture files byte by byte and runs them through ReadPictureHeader. The helpers
 * write one structure each (a PNG chunk, a BMP, a GIF frame, a JPEG segment), and the tests join
 * them into whole files or spoil one detail. One table lists files that must be read, with the
 * sizes and length expected; the other lists files that must give nothing. Literals holding zero
 * bytes are given an explicit length, as a string built from a bare literal ends at its first
 * zero.
 */
#include "platform/PictureHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace orva::platform {
namespace {

// The braces build a string of exactly two characters, so a zero byte is kept: 3 gives 03 00. Bits
// above the low 16 are dropped.
std::string PictureHeaderLe16(std::uint32_t v) { return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff)}; }
// The low half goes first, as BMP stores it: 54 gives 36 00 00 00.
std::string PictureHeaderLe32(std::uint32_t v) { return PictureHeaderLe16(v & 0xffff) + PictureHeaderLe16(v >> 16); }
std::string PictureHeaderBe16(std::uint32_t v) { return {static_cast<char>(v >> 8 & 0xff), static_cast<char>(v & 0xff)}; }
// The high half goes first, as PNG stores it: 13 gives 00 00 00 0d.
std::string PictureHeaderBe32(std::uint32_t v) { return PictureHeaderBe16(v >> 16) + PictureHeaderBe16(v & 0xffff); }

// PNG: the signature and chunks (the checksums are not looked at here).
std::string PictureHeaderPngChunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, not the type or the four checksum bytes, so an empty IEND
    // has length 0 and takes 12 bytes.
    return PictureHeaderBe32(static_cast<std::uint32_t>(data.size())) + type + data + std::string(4, '\0');
}
// The whole file takes 77 bytes: 8 of signature, 25 for IHDR, 32 for IDAT and 12 for IEND.
std::string PictureHeaderPng(std::uint32_t width, std::uint32_t height, bool withEnd = true) {
    std::string file("\x89PNG\r\n\x1a\n", 8);
    // Two sides of 4 bytes and 5 more bytes make the 13 that the reader demands of the first
    // chunk.
    file += PictureHeaderPngChunk("IHDR", PictureHeaderBe32(width) + PictureHeaderBe32(height) + std::string("\x08\x06\0\0\0", 5));
    file += PictureHeaderPngChunk("IDAT", std::string(20, 'x'));
    // Without this chunk the walk runs out of bytes after IDAT and finds no end.
    if (withEnd) file += PictureHeaderPngChunk("IEND", "");
    return file;
}

// BMP: file header, 40-byte info header, a palette below 16 bits, then the pixel bytes.
std::string PictureHeaderBmp(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression,
                             const std::string& pixels) {
    // Four bytes for each of the 2^bits colours: 8 bytes at 1 bit, 1024 at 8 bits, none from 16
    // bits up.
    const std::string palette(bits <= 8 ? 4u << bits : 0u, '\0');
    // The reader refuses a palette that does not fit between the headers and this offset, so the
    // offset has to grow with the palette.
    const std::uint32_t pixelsAt = 14 + 40 + static_cast<std::uint32_t>(palette.size());
    std::string file = "BM" + PictureHeaderLe32(pixelsAt + static_cast<std::uint32_t>(pixels.size())) +
                       PictureHeaderLe32(0) + PictureHeaderLe32(pixelsAt);
    // The casts keep the two's complement bits, so a height of -3 is read back as -3. The 20 zero
    // bytes cover offset 46, the count of colours used, where 0 stands for the full 2^bits; some
    // refused cases overwrite it.
    file += PictureHeaderLe32(40) + PictureHeaderLe32(static_cast<std::uint32_t>(width)) +
            PictureHeaderLe32(static_cast<std::uint32_t>(height)) + PictureHeaderLe16(1) +
            PictureHeaderLe16(static_cast<std::uint32_t>(bits)) + PictureHeaderLe32(compression) +
            std::string(20, '\0');
    return file + palette + pixels;
}

// GIF: screen descriptor with a two-colour table, then blocks.
std::string PictureHeaderGifScreen(std::uint32_t width, std::uint32_t height) {
    // The flag byte 0x80 announces a global colour table, and its low bits of 0 give it 3 << 1 = 6
    // bytes. The screen part therefore takes 13 + 6 = 19 bytes.
    return "GIF89a" + PictureHeaderLe16(width) + PictureHeaderLe16(height) + std::string("\x80\0\0", 3) +
           std::string("\0\0\0\xff\xff\xff", 6);
}
std::string PictureHeaderGifFrame(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height,
                                  char codeSize = '\x02') {
    // The zero byte after the sides means no local colour table. After the code size comes one
    // sub-block of two bytes and its terminator, so a frame takes 10 + 1 + 4 = 15 bytes.
    return "\x2c" + PictureHeaderLe16(left) + PictureHeaderLe16(top) + PictureHeaderLe16(width) +
           PictureHeaderLe16(height) + '\0' + codeSize + std::string("\x02\x44\x01\0", 4);
}
// Label 0xf9, a block size of 4, four bytes and a terminator: the only shape the reader accepts
// for this extension.
const std::string kPictureHeaderGifControl("\x21\xf9\x04\x01\0\0\0\0", 8);

// JPEG: marker segments.
std::string PictureHeaderJpegSegment(std::uint8_t marker, const std::string& payload) {
    // The length field counts its own two bytes but not the marker, hence the + 2.
    return std::string("\xff") + static_cast<char>(marker) +
           PictureHeaderBe16(static_cast<std::uint32_t>(payload.size() + 2)) + payload;
}
std::string PictureHeaderJpegFrame(std::uint8_t marker, std::uint32_t width, std::uint32_t height) {
    // The height comes before the width, after one byte of sample precision; the reader finds them
    // 3 and 5 bytes past the start of the length field.
    return PictureHeaderJpegSegment(marker, "\x08" + PictureHeaderBe16(height) + PictureHeaderBe16(width) +
                                                std::string("\x01\x01\x11\0", 4));
}
const std::string kPictureHeaderJpegStart("\xff\xd8", 2);
const std::string kPictureHeaderJpegApp = PictureHeaderJpegSegment(0xe0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
// After the scan's segment come coded bytes with a stuffed ff 00 and a restart marker ff d0.
// Neither may be taken for the scan's end, so the walk has to go on to the next real marker.
const std::string kPictureHeaderJpegScan =
    PictureHeaderJpegSegment(0xda, std::string("\x01\x01\0\0\x3f\0", 6)) + std::string("\x12\xff\0\x34\xff\xd0\x56", 7);
const std::string kPictureHeaderJpegEnd("\xff\xd9", 2);

TEST(PictureHeaderTest, ReadsEachFormatsDeclaredSizeAndExtent) {
    const std::string pngTail = "after the end";
    // A row of 2 pixels at 24 bits is 48 bits, padded to 8 bytes, so two rows need exactly 16.
    const std::string bmp24 = PictureHeaderBmp(2, 2, 24, 0, std::string(16, '\x7f'));
    // RLE8: a run, a literal of 3 pixels (padded) filling the line, the end of
    // the line, a move, the end of the bitmap.
    const std::string rle8 = PictureHeaderBmp(5, 3, 8, 1, std::string("\x02\x01\0\x03\x01\x02\x03\0\0\0\0\x02\x01\x01\0\x01", 16));
    // The core header is 12 bytes, so the pixels start at 14 + 12 = 26. One row of 3 pixels is 72
    // bits, padded to 12 bytes.
    std::string core = "BM" + PictureHeaderLe32(0) + PictureHeaderLe32(0) + PictureHeaderLe32(26) + PictureHeaderLe32(12) +
                       PictureHeaderLe16(3) + PictureHeaderLe16(1) + PictureHeaderLe16(1) + PictureHeaderLe16(24) +
                       std::string(12, '\x10');
    // The 4 x 5 frame at (2, 1) is smaller than the 10 x 8 screen, so the declared and decoded
    // sizes differ. The expected length stops at the end of this part.
    const std::string gifFirst = PictureHeaderGifScreen(10, 8) + kPictureHeaderGifControl + PictureHeaderGifFrame(2, 1, 4, 5);
    // Left out of the length, yet still walked: without a sound second frame and the trailer the
    // file would be refused.
    const std::string gifSecond = PictureHeaderGifFrame(0, 0, 10, 8) + ";";
    // Unequal sides show up a reader that swaps height and width.
    const std::string jpeg = kPictureHeaderJpegStart + kPictureHeaderJpegApp + PictureHeaderJpegFrame(0xc0, 640, 480) +
                             kPictureHeaderJpegScan + kPictureHeaderJpegEnd;
    // Progressive: a table after the first scan, then a second scan.
    const std::string progressive = kPictureHeaderJpegStart + PictureHeaderJpegFrame(0xc2, 7, 9) + kPictureHeaderJpegScan +
                                    PictureHeaderJpegSegment(0xc4, std::string(5, '\xff')) + kPictureHeaderJpegScan +
                                    kPictureHeaderJpegEnd;
    const struct {
        const char* name;
        std::string bytes;
        PictureFormat format;
        // The two pairs differ only for a GIF whose first frame is smaller than its screen.
        int width, height, decodedWidth, decodedHeight;
        // Where the data to decode ends, which is short of the file's size when bytes follow the
        // end marker. For the 1-bit BMP, 33 pixels pad to 8 bytes a row, so it is 54 + 8 of
        // palette + 16; for a one-frame GIF it is 13 + 6 + 15, without the trailer.
        std::size_t length;
    } cases[] = {
        {"png", PictureHeaderPng(3, 2), PictureFormat::kPng, 3, 2, 3, 2, PictureHeaderPng(3, 2).size()},
        {"png with bytes after its end", PictureHeaderPng(300, 20) + pngTail, PictureFormat::kPng, 300, 20, 300, 20,
         PictureHeaderPng(300, 20).size()},
        {"bmp of 24 bits, bottom-up", bmp24, PictureFormat::kBmp, 2, 2, 2, 2, bmp24.size()},
        {"bmp stored top-down", PictureHeaderBmp(2, -3, 24, 0, std::string(24, '\0')), PictureFormat::kBmp, 2, 3, 2, 3,
         54 + 24},
        {"bmp of 1 bit, rows padded to 4 bytes", PictureHeaderBmp(33, 2, 1, 0, std::string(16, '\0')),
         PictureFormat::kBmp, 33, 2, 33, 2, 54 + 8 + 16},
        {"bmp with the 12-byte core header", core, PictureFormat::kBmp, 3, 1, 3, 1, core.size()},
        {"bmp run-length coded", rle8, PictureFormat::kBmp, 5, 3, 5, 3, rle8.size()},
        {"gif, the first of two frames, inside the screen", gifFirst + gifSecond, PictureFormat::kGif, 10, 8, 4, 5,
         gifFirst.size()},
        {"gif of code size 8", PictureHeaderGifScreen(3, 3) + PictureHeaderGifFrame(0, 0, 3, 3, '\x08') + ";",
         PictureFormat::kGif, 3, 3, 3, 3, 13 + 6 + 15},
        {"gif frame filling the screen", PictureHeaderGifScreen(1, 1) + PictureHeaderGifFrame(0, 0, 1, 1) + ";",
         PictureFormat::kGif, 1, 1, 1, 1, 13 + 6 + 15},
        {"jpeg with an application segment, stuffed bytes and a restart marker", jpeg + "junk", PictureFormat::kJpeg,
         640, 480, 640, 480, jpeg.size()},
        {"progressive jpeg of two scans", progressive, PictureFormat::kJpeg, 7, 9, 7, 9, progressive.size()},
    };
    for (const auto& c : cases) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        const std::optional<PictureHeader> header = ReadPictureHeader(data, c.bytes.size());
        // Stops the test here when nothing was read, because the checks below dereference the
        // result.
        ASSERT_TRUE(header.has_value()) << c.name;
        EXPECT_EQ(header->format, c.format) << c.name;
        EXPECT_EQ(header->width, c.width) << c.name;
        EXPECT_EQ(header->height, c.height) << c.name;
        EXPECT_EQ(header->decodedWidth, c.decodedWidth) << c.name;
        EXPECT_EQ(header->decodedHeight, c.decodedHeight) << c.name;
        EXPECT_EQ(header->length, c.length) << c.name;
    }
}

TEST(PictureHeaderTest, RefusesOtherContentAndFilesCutShortOrDamaged) {
    const std::string png = PictureHeaderPng(3, 2);
    const std::string bmp24 = PictureHeaderBmp(2, 2, 24, 0, std::string(16, '\0'));
    std::string wrongOffset = bmp24;
    // Byte 10 is the low byte of the pixel offset: it goes from 54 to 127, past the end of the
    // 70-byte file.
    wrongOffset[10] = '\x7f';
    // 35 bytes in all. The case cut by 3 loses the trailer, the terminator and the last data byte,
    // so the sub-block runs past the end.
    const std::string gif = PictureHeaderGifScreen(4, 4) + PictureHeaderGifFrame(0, 0, 4, 4) + ";";
    // The frame segment declares 11 bytes; cut by 3, it no longer fits and is refused before its
    // sides are read.
    const std::string jpegHead = kPictureHeaderJpegStart + PictureHeaderJpegFrame(0xc0, 8, 8);
    const std::string jpeg = jpegHead + kPictureHeaderJpegScan + kPictureHeaderJpegEnd;
    // Two colours used of the palette's room, and pixels naming the sixth.
    auto twoColours = [](std::string bmp) { return bmp.replace(46, 4, PictureHeaderLe32(2)); };
    const struct {
        const char* name;
        // Most rows reach one particular check. The 7-bit BMP has a palette that fits, so its
        // depth is what refuses it. The hidden-frame GIF gives its control block a size of 10
        // instead of 4. The 4-bit literal 01 50 holds pixels 0, 1 and 5, and 5 is past a palette
        // of two. The palette of 200 colours needs 800 bytes where 8 are free. Code sizes 0, 1 and
        // 9 lie just outside or below the accepted 2 to 8, and 12 sits in a second frame, which
        // must be checked too.
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "a picture? no, words"},
        {"png signature only", png.substr(0, 8)},
        {"png cut in its data", png.substr(0, 50)},
        {"png without its end chunk", PictureHeaderPng(3, 2, false)},
        {"png of width 0", PictureHeaderPng(0, 2)},
        {"png whose first chunk is no image header", png.substr(0, 12) + "IDAT" + png.substr(16)},
        {"bmp pixel rows cut short", bmp24.substr(0, bmp24.size() - 1)},
        {"bmp pixels past the end of the file", wrongOffset},
        {"bmp of negative width", PictureHeaderBmp(-2, 2, 24, 0, std::string(16, '\0'))},
        {"bmp of height 0", PictureHeaderBmp(2, 0, 24, 0, "")},
        {"bmp of 7 bits a pixel", PictureHeaderBmp(2, 2, 7, 0, std::string(16, '\0'))},
        {"bmp holding a jpeg", PictureHeaderBmp(2, 2, 24, 4, std::string(16, '\0'))},
        {"bmp run-length coded without its end", PictureHeaderBmp(5, 3, 8, 1, std::string("\x02\x01\0\0", 4))},
        {"bmp run-length literal past the end", PictureHeaderBmp(5, 3, 8, 1, std::string("\0\x20\x01\0\0\x01", 6))},
        {"bmp run-length coded, moved below the last row",
         PictureHeaderBmp(5, 3, 8, 1, std::string("\x04\0\0\x02\0\x04\x01\0\0\x01", 10))},
        {"bmp run-length coded, moved right past the edge",
         PictureHeaderBmp(5, 3, 8, 1, std::string("\0\x02\x06\0\0\x01", 6))},
        {"bmp run longer than its line", PictureHeaderBmp(5, 3, 8, 1, std::string("\x03\x01\x03\x01\0\x01", 6))},
        {"bmp literal longer than its line",
         PictureHeaderBmp(2, 3, 8, 1, std::string("\0\x03\x01\x01\x01\0\0\x01", 8))},
        {"bmp run after the last line",
         PictureHeaderBmp(1, 1, 8, 1, std::string("\x01\x01\0\0\x01\x01\0\x01", 8))},
        {"bmp of an unknown info header", "BM" + std::string(12, '\0') + PictureHeaderLe32(20) + std::string(40, '\0')},
        {"gif cut in its image data", gif.substr(0, gif.size() - 3)},
        {"gif ending before any image", PictureHeaderGifScreen(4, 4) + kPictureHeaderGifControl + ";"},
        {"gif frame reaching out of the screen", PictureHeaderGifScreen(4, 4) + PictureHeaderGifFrame(2, 0, 4, 4) + ";"},
        {"gif of an empty screen", PictureHeaderGifScreen(0, 0) + PictureHeaderGifFrame(0, 0, 0, 0) + ";"},
        {"gif of code size 0", PictureHeaderGifScreen(4, 4) + PictureHeaderGifFrame(0, 0, 4, 4, '\0') + ";"},
        {"gif of code size 9", PictureHeaderGifScreen(4, 4) + PictureHeaderGifFrame(0, 0, 4, 4, '\x09') + ";"},
        {"gif with an unknown block", PictureHeaderGifScreen(4, 4) + "\x55" + PictureHeaderGifFrame(0, 0, 4, 4)},
        {"gif whose graphic control block hides a frame", PictureHeaderGifScreen(4, 4) +
                                                               std::string("\x21\xf9\x0a\x01\0\0\0\0\x2c\0\0\0\0\0", 14) +
                                                               PictureHeaderGifFrame(0, 0, 4, 4) + ";"},
        {"gif of code size 1", PictureHeaderGifScreen(4, 4) + PictureHeaderGifFrame(0, 0, 4, 4, '\x01') + ";"},
        {"gif whose second frame reaches out of the screen",
         PictureHeaderGifScreen(4, 4) + PictureHeaderGifFrame(0, 0, 4, 4) + PictureHeaderGifFrame(2, 2, 4, 4) + ";"},
        {"gif whose second frame has code size 12",
         PictureHeaderGifScreen(4, 4) + PictureHeaderGifFrame(0, 0, 4, 4) + PictureHeaderGifFrame(0, 0, 4, 4, '\x0c') +
             ";"},
        {"gif without its trailer", PictureHeaderGifScreen(4, 4) + PictureHeaderGifFrame(0, 0, 4, 4)},
        {"bmp pixel naming a colour past its palette",
         twoColours(PictureHeaderBmp(4, 2, 8, 0, std::string("\0\x01\0\0\0\x05\0\0", 8)))},
        {"bmp run naming a colour past its palette",
         twoColours(PictureHeaderBmp(4, 1, 8, 1, std::string("\x04\x05\0\x01", 4)))},
        {"bmp 4-bit literal naming a colour past its palette",
         twoColours(PictureHeaderBmp(4, 1, 4, 2, std::string("\0\x03\x01\x50\0\x01", 6)))},
        {"bmp palette longer than the room before the pixels",
         PictureHeaderBmp(2, 2, 1, 0, std::string(8, '\0')).replace(46, 4, PictureHeaderLe32(200))},
        {"gif colour table past the end", "GIF87a" + PictureHeaderLe16(4) + PictureHeaderLe16(4) + "\x87\0\0"},
        {"jpeg without its end", jpeg.substr(0, jpeg.size() - 2)},
        {"jpeg cut in its frame header", jpegHead.substr(0, jpegHead.size() - 3)},
        {"jpeg with a scan before its frame header",
         kPictureHeaderJpegStart + kPictureHeaderJpegScan + PictureHeaderJpegFrame(0xc0, 8, 8) + kPictureHeaderJpegEnd},
        {"jpeg with its height left to later",
         kPictureHeaderJpegStart + PictureHeaderJpegFrame(0xc0, 8, 0) + kPictureHeaderJpegScan + kPictureHeaderJpegEnd},
        {"jpeg ending without a scan", jpegHead + kPictureHeaderJpegEnd},
        {"jpeg with bytes where a marker belongs", jpegHead + "\x12\x34" + kPictureHeaderJpegScan + kPictureHeaderJpegEnd},
        {"jpeg segment longer than the file", kPictureHeaderJpegStart + "\xff\xe1\x7f\x00" + std::string(10, 'x')},
    };
    for (const auto& c : cases) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        // An expectation rather than an assertion, so one file wrongly accepted does not hide the
        // rows after it.
        EXPECT_FALSE(ReadPictureHeader(data, c.bytes.size()).has_value()) << c.name;
    }
}

}  // namespace
}  // namespace orva::platform
