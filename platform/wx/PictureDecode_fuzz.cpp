// Fuzz target for decoding a picture file a user brings (a flag, a stamp's
// picture): the input is the file, read as the stamp tool reads it, through
// the decoders the program uses. Whatever the bytes, nothing is read or
// written outside what they and the picture hold, and a picture taken has the
// size its header declares, within the side the stamp allows.
#include <wx/image.h>
#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/PictureHeader.h"
#include "platform/wx/WxPicture.h"

namespace {

constexpr int kFuzzPictureSide = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    orva::platform::RgbaImage image;
    if (!orva::platform::DecodePicture(data, size, image, kFuzzPictureSide)) return 0;
    const auto header = orva::platform::ReadPictureHeader(data, size);
    if (!header || image.width != header->decodedWidth || image.height != header->decodedHeight ||
        image.width > kFuzzPictureSide || image.height > kFuzzPictureSide ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        std::abort();
    return 0;
}
