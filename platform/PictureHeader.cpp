#include "platform/PictureHeader.h"

#include <array>
#include <cstring>
#include <limits>

namespace orva::platform {

namespace {

/// Bounds-checked little- and big-endian reads over the file's bytes.
struct PictureBytes {
    const std::uint8_t* data;
    std::size_t size;
    bool Has(std::size_t at, std::size_t n) const { return at <= size && n <= size - at; }
    std::uint32_t Le16(std::size_t at) const { return data[at] | (std::uint32_t{data[at + 1]} << 8); }
    std::uint32_t Le32(std::size_t at) const { return Le16(at) | (Le16(at + 2) << 16); }
    std::uint32_t Be16(std::size_t at) const { return (std::uint32_t{data[at]} << 8) | data[at + 1]; }
    std::uint32_t Be32(std::size_t at) const { return (Be16(at) << 16) | Be16(at + 2); }
};

constexpr std::uint32_t kPictureSideLimit = std::numeric_limits<int>::max();

std::optional<PictureHeader> PictureHeaderOf(PictureFormat format, std::uint32_t width, std::uint32_t height,
                                             std::size_t length) {
    if (width == 0 || height == 0 || width > kPictureSideLimit || height > kPictureSideLimit) return std::nullopt;
    PictureHeader header;
    header.format = format;
    header.width = header.decodedWidth = static_cast<int>(width);
    header.height = header.decodedHeight = static_cast<int>(height);
    header.length = length;
    return header;
}

/// PNG: the signature, the image header chunk first, then chunks up to IEND.
std::optional<PictureHeader> PngHeader(const PictureBytes& in) {
    if (!in.Has(8, 25) || in.Be32(8) != 13 || std::memcmp(in.data + 12, "IHDR", 4) != 0) return std::nullopt;
    const std::uint32_t width = in.Be32(16), height = in.Be32(20);
    for (std::size_t at = 8;;) {
        if (!in.Has(at, 12)) return std::nullopt;
        const std::uint32_t length = in.Be32(at);
        if (!in.Has(at + 12, length)) return std::nullopt;
        const bool end = std::memcmp(in.data + at + 4, "IEND", 4) == 0;
        at += 12 + std::size_t{length};
        if (end) return PictureHeaderOf(PictureFormat::kPng, width, height, at);
    }
}

/// Whether the colour indices `value` holds for `pixels` pixels of `bits`
/// bits each (high bits first) all name a colour of the palette.
bool BmpIndicesInPalette(std::uint8_t value, std::uint32_t bits, std::uint64_t pixels, std::uint32_t colours) {
    for (std::uint32_t shift = 8 - bits, n = 0; n < pixels && n < 8 / bits; ++n, shift -= bits)
        if (((value >> shift) & ((1u << bits) - 1)) >= colours) return false;
    return true;
}

/// The end of a BMP's run-length coded pixels (RLE8 or RLE4) starting at
/// `at`: just past the end-of-bitmap escape. Nothing when the data ends first,
/// when a run, a literal or a move would put pixels outside the picture's
/// `width` x `height` (a decoder writes them where it is told), or when a
/// pixel names a colour past the palette's `colours` (a decoder reads it).
std::optional<std::size_t> BmpRunLengthEnd(const PictureBytes& in, std::size_t at, bool fourBits,
                                           std::uint32_t width, std::uint32_t height, std::uint32_t colours) {
    const std::uint32_t bits = fourBits ? 4 : 8;
    std::uint64_t x = 0, y = 0;
    auto fits = [&](std::uint64_t pixels) { return y < height && x + pixels <= width; };
    while (in.Has(at, 2)) {
        const std::uint8_t count = in.data[at], value = in.data[at + 1];
        at += 2;
        if (count != 0) {  // a run of one value
            if (!fits(count) || !BmpIndicesInPalette(value, bits, count, colours)) return std::nullopt;
            x += count;
            continue;
        }
        if (value == 0) {  // the end of a line
            x = 0;
            ++y;
            continue;
        }
        if (value == 1) return at;  // the end of the bitmap
        if (value == 2) {           // a move right and down
            if (!in.Has(at, 2)) return std::nullopt;
            x += in.data[at];
            y += in.data[at + 1];
            if (x > width || y > height) return std::nullopt;
            at += 2;
            continue;
        }
        if (!fits(value)) return std::nullopt;  // pixels stored as they are
        const std::size_t literal = fourBits ? (value + 1u) / 2u : value;
        if (!in.Has(at, literal)) return std::nullopt;
        for (std::size_t i = 0; i < literal; ++i)
            if (!BmpIndicesInPalette(in.data[at + i], bits, value - i * (8 / bits), colours)) return std::nullopt;
        x += value;
        at += literal + (literal & 1u);  // padded to a 16-bit boundary
    }
    return std::nullopt;
}

/// BMP: the file header, the info header (the 12-byte core form or the 40-byte
/// form and its longer successors), then pixel data that fits the file.
std::optional<PictureHeader> BmpHeader(const PictureBytes& in) {
    if (!in.Has(0, 26)) return std::nullopt;
    const std::uint32_t pixelsAt = in.Le32(10), infoSize = in.Le32(14);
    std::uint32_t width = 0, height = 0, bits = 0, compression = 0;
    if (infoSize == 12) {
        width = in.Le16(18);
        height = in.Le16(20);
        bits = in.Le16(24);
    } else if (infoSize >= 40 && in.Has(14, infoSize)) {
        const auto signedWidth = static_cast<std::int32_t>(in.Le32(18));
        const auto signedHeight = static_cast<std::int32_t>(in.Le32(22));
        // A negative height stores the rows top-down; the width is never negative.
        if (signedWidth <= 0 || signedHeight == 0 || signedHeight == std::numeric_limits<std::int32_t>::min())
            return std::nullopt;
        width = static_cast<std::uint32_t>(signedWidth);
        height = static_cast<std::uint32_t>(signedHeight < 0 ? -signedHeight : signedHeight);
        bits = in.Le16(28);
        compression = in.Le32(30);
    } else {
        return std::nullopt;
    }
    if (pixelsAt < 14 + infoSize || pixelsAt > in.size || width == 0 || height == 0) return std::nullopt;
    // A picture of 8 bits a pixel or fewer names its colours in a palette
    // between the headers and the pixels: every pixel must name one of them.
    std::uint32_t colours = 0;
    if (bits <= 8) {
        const std::uint32_t used = infoSize >= 40 ? in.Le32(46) : 0;
        colours = used != 0 ? used : 1u << bits;
        const std::uint64_t paletteBytes = std::uint64_t{colours} * (infoSize == 12 ? 3 : 4);
        if (colours > 256 || paletteBytes > pixelsAt - (14 + infoSize)) return std::nullopt;
    }
    std::size_t end = 0;
    if (compression == 0 || (compression == 3 && (bits == 16 || bits == 32))) {  // rows as they are (with bit-field masks for 3)
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
        const std::uint64_t stride = (std::uint64_t{width} * bits + 31) / 32 * 4;
        const std::uint64_t pixelBytes = stride * height;
        if (pixelBytes > in.size - pixelsAt) return std::nullopt;
        end = pixelsAt + static_cast<std::size_t>(pixelBytes);
        if (bits <= 8 && colours < (1u << bits)) {
            for (std::uint64_t row = 0; row < height; ++row) {
                const std::size_t rowAt = pixelsAt + static_cast<std::size_t>(row * stride);
                for (std::uint64_t x = 0; x < width; x += 8 / bits)
                    if (!BmpIndicesInPalette(in.data[rowAt + x * bits / 8], bits, width - x, colours))
                        return std::nullopt;
            }
        }
    } else if ((compression == 1 && bits == 8) || (compression == 2 && bits == 4)) {
        const std::optional<std::size_t> runsEnd =
            BmpRunLengthEnd(in, pixelsAt, compression == 2, width, height, colours);
        if (!runsEnd || *runsEnd > in.size) return std::nullopt;
        end = *runsEnd;
    } else {
        return std::nullopt;
    }
    return PictureHeaderOf(PictureFormat::kBmp, width, height, end);
}

/// Skips a GIF's data sub-blocks starting at `at`; just past the terminator.
std::optional<std::size_t> GifSubBlocksEnd(const PictureBytes& in, std::size_t at) {
    while (in.Has(at, 1)) {
        const std::uint8_t length = in.data[at];
        at += 1 + std::size_t{length};
        if (length == 0) return at;
    }
    return std::nullopt;
}

/// GIF: the logical screen descriptor, then every block up to the trailer,
/// each whole and read as a decoder reads it: a graphic control extension is
/// exactly its four bytes (a decoder reads it so, and a longer one would hide
/// blocks from this walk that the decoder then reads), every image lies
/// inside the screen with an LZW minimum code size of 2 to 8 bits. The first
/// image is the one decoded.
std::optional<PictureHeader> GifHeader(const PictureBytes& in) {
    if (!in.Has(0, 13)) return std::nullopt;
    const std::uint32_t width = in.Le16(6), height = in.Le16(8);
    std::size_t at = 13;
    if (in.data[10] & 0x80) at += 3u << ((in.data[10] & 7) + 1);  // the global colour table
    std::optional<PictureHeader> header;
    while (in.Has(at, 1)) {
        const std::uint8_t block = in.data[at];
        if (block == 0x3b) return header;  // the trailer: the file is whole
        if (block == 0x21) {  // an extension: its label, then sub-blocks
            if (!in.Has(at, 2)) return std::nullopt;
            if (in.data[at + 1] == 0xf9 && (!in.Has(at, 8) || in.data[at + 2] != 4 || in.data[at + 7] != 0))
                return std::nullopt;
            const std::optional<std::size_t> next = GifSubBlocksEnd(in, at + 2);
            if (!next) return std::nullopt;
            at = *next;
            continue;
        }
        if (block != 0x2c || !in.Has(at, 10)) return std::nullopt;  // damage
        const std::uint32_t left = in.Le16(at + 1), top = in.Le16(at + 3);
        const std::uint32_t frameWidth = in.Le16(at + 5), frameHeight = in.Le16(at + 7);
        const std::uint8_t flags = in.data[at + 9];
        at += 10;
        if (flags & 0x80) at += 3u << ((flags & 7) + 1);  // the local colour table
        if (frameWidth == 0 || frameHeight == 0 || left + frameWidth > width || top + frameHeight > height)
            return std::nullopt;
        // The LZW minimum code size: 2 to 8 bits for pixels of at most 256
        // colours. A larger one makes a decoder's code tables overflow.
        if (!in.Has(at, 1) || in.data[at] < 2 || in.data[at] > 8) return std::nullopt;
        const std::optional<std::size_t> end = GifSubBlocksEnd(in, at + 1);
        if (!end || *end > in.size) return std::nullopt;
        if (!header) {
            header = PictureHeaderOf(PictureFormat::kGif, width, height, *end);
            if (!header) return std::nullopt;
            header->decodedWidth = static_cast<int>(frameWidth);
            header->decodedHeight = static_cast<int>(frameHeight);
        }
        at = *end;
    }
    return std::nullopt;  // no trailer: the file is cut short
}

bool JpegIsFrameMarker(std::uint8_t marker) {
    // SOF0 to SOF15, except DHT (C4), JPG (C8) and DAC (CC) which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

/// JPEG: marker segments from the start of image, the frame header's size
/// before the first scan, each scan's coded data, up to the end of image.
std::optional<PictureHeader> JpegHeader(const PictureBytes& in) {
    std::uint32_t width = 0, height = 0;
    bool scanned = false;
    std::size_t at = 2;
    while (true) {
        if (!in.Has(at, 2) || in.data[at] != 0xff) return std::nullopt;
        while (in.Has(at, 2) && in.data[at + 1] == 0xff) ++at;  // fill bytes
        if (!in.Has(at, 2)) return std::nullopt;
        const std::uint8_t marker = in.data[at + 1];
        at += 2;
        if (marker == 0xd9) {  // the end of the image
            if (!scanned) return std::nullopt;
            return PictureHeaderOf(PictureFormat::kJpeg, width, height, at);
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // markers without a segment
        if (marker == 0x00 || marker == 0xd8 || !in.Has(at, 2)) return std::nullopt;
        const std::uint32_t length = in.Be16(at);
        if (length < 2 || !in.Has(at, length)) return std::nullopt;
        if (JpegIsFrameMarker(marker) && width == 0) {
            if (length < 8) return std::nullopt;
            height = in.Be16(at + 3);
            width = in.Be16(at + 5);
            // A height of 0 is defined later in the data: no size to check before decoding.
            if (width == 0 || height == 0) return std::nullopt;
        }
        at += length;
        if (marker != 0xda) continue;
        if (width == 0) return std::nullopt;  // a scan before the frame header
        scanned = true;
        // The scan's coded data: 0xff is followed by a stuffed 0x00 or a restart marker inside it.
        while (true) {
            if (!in.Has(at, 2)) return std::nullopt;
            if (in.data[at] == 0xff) {
                const std::uint8_t next = in.data[at + 1];
                if (next != 0x00 && next != 0xff && !(next >= 0xd0 && next <= 0xd7)) break;
                at += next == 0xff ? 1 : 2;
            } else {
                ++at;
            }
        }
    }
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(const std::uint8_t* data, std::size_t size) {
    const PictureBytes in{data, size};
    static constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.Has(0, 8) && std::memcmp(data, kPngSignature.data(), kPngSignature.size()) == 0) return PngHeader(in);
    if (in.Has(0, 2) && data[0] == 'B' && data[1] == 'M') return BmpHeader(in);
    if (in.Has(0, 6) && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return GifHeader(in);
    if (in.Has(0, 3) && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return JpegHeader(in);
    return std::nullopt;
}

}  // namespace orva::platform
