#include "platform/wx/WxPicture.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <fstream>
#include <utility>
#include <vector>

#include "platform/GifPicture.h"
#include "platform/PictureHeader.h"

namespace orva::platform {

namespace {

/// The wx image type decoding a format, its handler installed once.
wxBitmapType PictureDecoderFor(PictureFormat format) {
    switch (format) {
        case PictureFormat::kPng:
            if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
            return wxBITMAP_TYPE_PNG;
        case PictureFormat::kBmp:
            if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
            return wxBITMAP_TYPE_BMP;
        case PictureFormat::kGif:  // decoded with giflib
            return wxBITMAP_TYPE_INVALID;
        case PictureFormat::kJpeg:
            if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
            return wxBITMAP_TYPE_JPEG;
    }
    return wxBITMAP_TYPE_INVALID;
}

}  // namespace

bool LoadPictureFile(const std::filesystem::path& path, RgbaImage& image, int maxSide) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxPictureFileBytes || !std::filesystem::is_regular_file(path, ec)) return false;
    // The file is read once: the header checked is the one decoded.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return false;
    return DecodePicture(bytes.data(), bytes.size(), image, maxSide);
}

bool DecodePicture(const std::uint8_t* data, std::size_t size, RgbaImage& image, int maxSide) {
    if (size > kMaxPictureFileBytes) return false;
    const std::optional<PictureHeader> header = ReadPictureHeader(data, size);
    if (!header || header->width > maxSide || header->height > maxSide) return false;
    std::vector<std::uint8_t> bytes(data, data + header->length);
    if (header->format == PictureFormat::kGif) {
        // A GIF decoder reads every frame: it is given the first one only,
        // then the trailer. The toolkit's GIF decoder is not safe on a damaged
        // file; giflib is.
        bytes.push_back(0x3b);
        RgbaImage frame;
        if (!DecodeGifFirstFrame(bytes.data(), bytes.size(), frame) || frame.width != header->decodedWidth ||
            frame.height != header->decodedHeight)
            return false;
        image = std::move(frame);
        return true;
    }
    wxImageHandler* decoder = wxImage::FindHandler(PictureDecoderFor(header->format));
    wxImage picture;
    {
        // A damaged file is refused without a word: no log window, and the
        // decoder told not to complain (a JPEG decoder writes to the terminal).
        wxLogNull quiet;
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        if (decoder == nullptr || !decoder->LoadFile(&picture, stream, false, 0) || !picture.IsOk()) return false;
    }
    if (picture.GetWidth() != header->decodedWidth || picture.GetHeight() != header->decodedHeight) return false;
    if (picture.HasMask() && !picture.HasAlpha()) picture.InitAlpha();  // a BMP's see-through colour
    image.width = picture.GetWidth();
    image.height = picture.GetHeight();
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    const unsigned char* rgb = picture.GetData();
    const unsigned char* alpha = picture.HasAlpha() ? picture.GetAlpha() : nullptr;
    for (std::size_t i = 0, n = static_cast<std::size_t>(image.width) * image.height; i < n; ++i) {
        image.pixels[i * 4 + 0] = rgb[i * 3 + 0];
        image.pixels[i * 4 + 1] = rgb[i * 3 + 1];
        image.pixels[i * 4 + 2] = rgb[i * 3 + 2];
        image.pixels[i * 4 + 3] = alpha ? alpha[i] : 255;
    }
    return true;
}

wxImage WxImageOf(const RgbaImage& image) {
    if (!image.IsValid()) return wxImage();
    wxImage out(image.width, image.height, false);
    out.InitAlpha();
    unsigned char* rgb = out.GetData();
    unsigned char* alpha = out.GetAlpha();
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < count; ++i) {
        rgb[3 * i] = image.pixels[4 * i];
        rgb[3 * i + 1] = image.pixels[4 * i + 1];
        rgb[3 * i + 2] = image.pixels[4 * i + 2];
        alpha[i] = image.pixels[4 * i + 3];
    }
    return out;
}

}  // namespace orva::platform
