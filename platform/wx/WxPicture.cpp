#include "platform/wx/WxPicture.h"

#include <wx/image.h>

#include <array>
#include <fstream>

namespace orva::platform {

namespace {

std::uint32_t PngBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

bool LoadPngPicture(const std::filesystem::path& path, RgbaImage& image, int maxSide) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxPictureFileBytes || size < 24) return false;
    // The signature, then the IHDR chunk with the width and height.
    std::array<std::uint8_t, 24> head{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return false;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
    const std::uint32_t width = PngBigEndian(&head[16]), height = PngBigEndian(&head[20]);
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(maxSide) ||
        height > static_cast<std::uint32_t>(maxSide))
        return false;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage picture;
    {
        wxLogNull quiet;  // a damaged file is refused without a log window
        if (!picture.LoadFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG) || !picture.IsOk()) return false;
    }
    if (picture.GetWidth() != static_cast<int>(width) || picture.GetHeight() != static_cast<int>(height)) return false;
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
