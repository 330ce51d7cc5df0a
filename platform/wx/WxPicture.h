#pragma once
// Picture files the user brings (a stamp's picture): PNG only, no larger
// than a limit on either side, checked in the file's header before anything
// is decoded, so a small file cannot ask for a huge image.
#include <filesystem>

#include "platform/DrawSurface.h"

class wxImage;

namespace orva::platform {

/// Largest picture file read, in bytes.
inline constexpr std::uintmax_t kMaxPictureFileBytes = 32u << 20;

/// Decodes the PNG file into `image`; false when it is no PNG, is larger than
/// `maxSide` pixels on a side or than kMaxPictureFileBytes, or cannot be decoded.
bool LoadPngPicture(const std::filesystem::path& path, RgbaImage& image, int maxSide);

/// The picture as a wx image with its transparency (an empty image for an invalid picture).
wxImage WxImageOf(const RgbaImage& image);

}  // namespace orva::platform
