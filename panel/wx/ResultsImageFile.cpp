/*
 * Encodes a picture in the format its file extension names and writes the result to disk. The
 * extension is mapped to a toolkit image type, and the handler for that type is registered on
 * first use. The picture is then encoded into memory, and only complete bytes reach the atomic
 * file write. Each refusal leaves through one helper that stores the reason and returns false.
 */
#include "panel/wx/ResultsImageFile.h"

#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/imagtga.h>
#include <wx/imagtiff.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cctype>

#include "platform/AtomicFile.h"
#include "platform/Utf8.h"

namespace orva::panel {

// Descriptions and patterns alternate between the bars, and a semicolon joins two patterns of one
// entry. A typed ".jpeg" is accepted when saving, though not listed here.
const char* const kResultsImageFilter =
    "Portable Network Graphic (*.png)|*.png|Joint Photographic Experts Group (*.jpg)|*.jpg|"
    "Windows Bitmap Image File (*.bmp)|*.bmp|Tagged Image File Format (*.tif;*.tiff)|*.tif;*.tiff|"
    "Truevision Targa Image (*.tga)|*.tga";

namespace {

/// The format of an extension, with its handler installed; wxBITMAP_TYPE_INVALID for none.
wxBitmapType ResultsImageType(std::string extension) {
    // The cast to unsigned char matters: tolower is undefined for a negative char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The toolkit keeps handlers in one list for the whole process and owns them, so one is made
    // only when the type has none yet.
    auto install = [](wxBitmapType type, wxImageHandler* (*make)()) {
        if (!wxImage::FindHandler(type)) wxImage::AddHandler(make());
        return type;
    };
    if (extension == ".png") return install(wxBITMAP_TYPE_PNG, []() -> wxImageHandler* { return new wxPNGHandler; });
    if (extension == ".jpg" || extension == ".jpeg")
        return install(wxBITMAP_TYPE_JPEG, []() -> wxImageHandler* { return new wxJPEGHandler; });
    if (extension == ".bmp") return wxBITMAP_TYPE_BMP;  // always installed
    if (extension == ".tif" || extension == ".tiff")
        return install(wxBITMAP_TYPE_TIFF, []() -> wxImageHandler* { return new wxTIFFHandler; });
    if (extension == ".tga") return install(wxBITMAP_TYPE_TGA, []() -> wxImageHandler* { return new wxTGAHandler; });
    return wxBITMAP_TYPE_INVALID;
}

}  // namespace

bool SaveResultsImage(const wxImage& image, const std::filesystem::path& file, std::wstring* error) {
    // The caller may pass no error string; the reason is then dropped and only false comes back.
    auto fail = [error](const std::wstring& why) {
        if (error) *error = why;
        return false;
    };
    const std::string extension = file.extension().string();
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Tested ahead of the general lookup, which would answer with the vaguer "Unknown file type".
    if (lower == ".psd")
        return fail(L"Photoshop documents (PSD) cannot be written by this program. "
                    L"Please choose PNG, JPEG, BMP, TIFF or TGA.");
    const wxBitmapType type = ResultsImageType(extension);
    if (type == wxBITMAP_TYPE_INVALID) return fail(L"Unknown file type. Could not write file.");
    if (!image.IsOk()) return fail(L"There is no picture to write.");
    // wxImage shares its data by reference and separates it when an option is set, so the quality
    // does not reach the caller's picture.
    wxImage picture = image;
    if (type == wxBITMAP_TYPE_JPEG) picture.SetOption(wxIMAGE_OPTION_QUALITY, 80);
    wxMemoryOutputStream bytes;
    if (!picture.SaveFile(bytes, type)) return fail(L"The picture could not be encoded.");
    std::string data(bytes.GetLength(), '\0');
    bytes.CopyTo(data.data(), data.size());
    std::string why;
    if (!platform::WriteFileAtomically(file, data, platform::AtomicWriteOptions{}, &why)) return fail(platform::Utf8ToWide(why));
    return true;
}

}  // namespace orva::panel
