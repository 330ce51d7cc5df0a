/*
 * Turns the first frame of a GIF held in memory into RGBA pixels. giflib pulls its input through a
 * read callback that moves a cursor over the caller's buffer, and the palette indices of frame 0
 * then become four bytes each. The result is built aside and moved out at the end, so a failure
 * leaves the caller's image as it was.
 */
#include "platform/GifPicture.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace orva::platform {

namespace {

// A read cursor over borrowed bytes. `at` never passes `size`, so the subtraction in ReadGifBytes
// cannot wrap.
struct GifBytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* bytes = static_cast<GifBytes*>(gif->UserData);
    // Near the end fewer bytes are handed over: with size 10, at 8 and wanted 5, n is 2. The short
    // count tells giflib that the input has ended.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(wanted, 0)), bytes->size - bytes->at);
    std::memcpy(out, bytes->data + bytes->at, n);
    bytes->at += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

}  // namespace

bool DecodeGifFirstFrame(const std::uint8_t* data, std::size_t size, RgbaImage& image) {
    GifBytes bytes{data, size};
    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&bytes, ReadGifBytes, &error));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return false;
    const SavedImage& frame = gif->SavedImages[0];
    const int width = frame.ImageDesc.Width, height = frame.ImageDesc.Height;
    // The frame's own colour table takes precedence over the one shared by the file.
    const ColorMapObject* colours = frame.ImageDesc.ColorMap != nullptr ? frame.ImageDesc.ColorMap : gif->SColorMap;
    if (width <= 0 || height <= 0 || frame.RasterBits == nullptr || colours == nullptr || colours->Colors == nullptr)
        return false;
    GraphicsControlBlock control{};
    // -1 equals no palette index, so without a control block every pixel stays opaque.
    const int transparent = DGifSavedExtensionToGCB(gif.get(), 0, &control) == GIF_OK ? control.TransparentColor : -1;
    RgbaImage decoded;
    decoded.width = width;
    decoded.height = height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    decoded.pixels.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const int index = frame.RasterBits[i];
        if (index >= colours->ColorCount) return false;
        const GifColorType& c = colours->Colors[index];
        decoded.pixels[i * 4 + 0] = c.Red;
        decoded.pixels[i * 4 + 1] = c.Green;
        decoded.pixels[i * 4 + 2] = c.Blue;
        decoded.pixels[i * 4 + 3] = index == transparent ? 0 : 255;
    }
    image = std::move(decoded);
    return true;
}

}  // namespace orva::platform
