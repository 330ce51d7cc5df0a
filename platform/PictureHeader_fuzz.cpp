// Fuzz target for reading a picture file's header before it is decoded: the
// input is any file a user may put in the flags folder. Whatever the bytes,
// the walk stays inside them, and what it accepts holds the promises the
// decoders rely on (a positive size, a first frame inside a GIF's screen, a
// length to decode that lies within the file).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto header = orva::platform::ReadPictureHeader(data, size);
    if (!header) return 0;
    const bool sound = header->width > 0 && header->height > 0 && header->decodedWidth > 0 &&
                       header->decodedHeight > 0 && header->decodedWidth <= header->width &&
                       header->decodedHeight <= header->height && header->length > 0 && header->length <= size;
    if (!sound) std::abort();
    return 0;
}
