#pragma once
// The first frame of a GIF picture as RGBA pixels, decoded with giflib (its
// transparent colour see-through), for GIF files whose structure the picture
// header walk has accepted.
#include <cstddef>
#include <cstdint>

#include "platform/DrawSurface.h"

namespace orva::platform {

/// Decodes the first frame of the GIF in `data` into `image` (the frame's own
/// size); false for a file giflib refuses, a frame without a colour table or
/// a pixel naming a colour the table lacks.
bool DecodeGifFirstFrame(const std::uint8_t* data, std::size_t size, RgbaImage& image);

}  // namespace orva::platform
