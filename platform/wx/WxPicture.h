#pragma once
// Picture files the user brings (a stamp's picture): PNG, BMP (with RLE and
// DIB files), GIF and JPEG, told apart by their content rather than their
// names. No larger than a limit on either side, checked in the file's own
// header before anything is decoded, so a small file cannot ask for a huge
// image; a file cut short or damaged is refused without a word.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/DrawSurface.h"

class wxImage;

namespace orva::platform {

/// Largest picture file read, in bytes.
inline constexpr std::uintmax_t kMaxPictureFileBytes = 32u << 20;

/// Decodes a picture file's bytes into `image`, as LoadPictureFile does.
bool DecodePicture(const std::uint8_t* data, std::size_t size, RgbaImage& image, int maxSide);

/// Decodes the picture file into `image`; false when it is none of those
/// formats, is larger than `maxSide` pixels on a side or than
/// kMaxPictureFileBytes, is cut short or damaged, or decodes to another size
/// than its header declares. A GIF gives its first frame.
bool LoadPictureFile(const std::filesystem::path& path, RgbaImage& image, int maxSide);

/// The picture as a wx image with its transparency (an empty image for an invalid picture).
wxImage WxImageOf(const RgbaImage& image);

}  // namespace orva::platform
