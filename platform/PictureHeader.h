#pragma once
// What a picture file says about itself before it is decoded: its format,
// found from its first bytes whatever its name, and the width and height its
// own header declares. The walk over the file's structure also tells a file
// cut short or damaged in its framing from a whole one, so that no decoder
// is handed a file it would only half read.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orva::platform {

enum class PictureFormat { kPng, kBmp, kGif, kJpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::kPng;
    /// The size the header declares: the PNG image header, the BMP info
    /// header, the GIF logical screen or the JPEG frame header.
    int width = 0;
    int height = 0;
    /// The size a decoder gives: the same, except a GIF's first frame, which
    /// lies inside the logical screen and may be smaller.
    int decodedWidth = 0;
    int decodedHeight = 0;
    /// The bytes to decode: the file up to its end marker (PNG, JPEG), its
    /// pixel data (BMP) or its first frame (GIF, without the trailer: a
    /// decoder is to be given one frame only, followed by a trailer byte;
    /// the file itself was walked to its trailer).
    std::size_t length = 0;
};

/// The header of a PNG, BMP (also RLE and DIB files), GIF or JPEG picture;
/// nothing for any other content, for a zero or negative side, for a file
/// whose structure ends before its end marker or pixel data, or for a
/// structure that breaks its format's framing.
std::optional<PictureHeader> ReadPictureHeader(const std::uint8_t* data, std::size_t size);

}  // namespace orva::platform
